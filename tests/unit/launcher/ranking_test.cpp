#include "launcher/ranking.hpp"

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace brumeta {
namespace {

using launcher::ranking::Match;
using launcher::ranking::Ranker;

TEST(LauncherRankingTest, MatchKinds) {
    struct Case {
        const char* name;
        const char* query;
        Match expected;
    };
    const Case cases[] = {
        {"firefox", "firefox", Match::whole},
        {"firefox", "fire", Match::prefix},
        {"gnome files", "fi", Match::word},
        {"foto-mare.jpg", "mare", Match::word},
        {"foto-mare.jpg", "jpg", Match::word},
        {"profile fi", "fi", Match::word}, // the later occurrence starts a word
        {"profile", "fi", Match::inside},
        {"perché", "ché", Match::inside}, // a byte of a letter is no separator
        {"profile", "xyz", Match::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(launcher::ranking::match(c.name, c.query), c.expected) << c.name << " / " << c.query;
    }
}

std::vector<std::string> best(const Ranker& ranker, const std::vector<std::string_view>& names,
                              std::string_view query, std::size_t limit = 8) {
    std::vector<std::string> out;
    for (const auto i : ranker.best(query, limit)) {
        out.emplace_back(names[i]);
    }
    return out;
}

TEST(LauncherRankingTest, MatchFirstThenFrecencyThenName) {
    const std::vector<std::string_view> names{"profile", "gnome files", "fi",   "firefox",
                                              "files",   "wifi",        "fish", "a fi"};
    Ranker ranker(names);
    EXPECT_EQ(best(ranker, names, "fi"), (std::vector<std::string>{"fi", "files", "firefox", "fish", "a fi",
                                                                   "gnome files", "profile", "wifi"}));
    // Uses lift an entry within its kind of match, never above a better match.
    ranker.set_use({6, 10.0}); // fish
    ranker.set_use({1, 12.0}); // gnome files
    ranker.set_use({5, 11.0}); // wifi
    ranker.set_use({7, 3.0});  // a fi
    EXPECT_EQ(best(ranker, names, "fi"),
              (std::vector<std::string>{"fi", "fish", "files", "firefox", "gnome files", "a fi", "wifi",
                                        "profile"}));
    EXPECT_EQ(best(ranker, names, "fi", 3), (std::vector<std::string>{"fi", "fish", "files"}));
    EXPECT_EQ(best(ranker, names, "fi", 6),
              (std::vector<std::string>{"fi", "fish", "files", "firefox", "gnome files", "a fi"}));
    ranker.set_use({1, 1.0}); // gnome files again, now below "a fi"
    EXPECT_EQ(best(ranker, names, "fi"), (std::vector<std::string>{"fi", "fish", "files", "firefox", "a fi",
                                                                   "gnome files", "wifi", "profile"}))
        << "a later key replaces the earlier one";
    ranker.clear_uses();
    EXPECT_EQ(best(ranker, names, "fi", 5),
              (std::vector<std::string>{"fi", "files", "firefox", "fish", "a fi"}));
    EXPECT_EQ(best(ranker, names, ""), std::vector<std::string>{});
    EXPECT_EQ(best(ranker, names, "zz"), std::vector<std::string>{});
}

TEST(LauncherRankingTest, EqualNamesKeepEntryOrderAndManyPrefixesStopAtTheLimit) {
    std::vector<std::string> owned;
    for (int i = 999; i >= 0; --i) {
        owned.push_back("doc " + std::to_string(i));
    }
    owned.emplace_back("doc");
    owned.emplace_back("doc");
    const std::vector<std::string_view> names(owned.begin(), owned.end());
    const Ranker ranker(names);
    const auto found = ranker.best("doc", 4);
    EXPECT_EQ(found, (std::vector<std::uint32_t>{1000, 1001, 999, 998})) << "doc, doc, doc 0, doc 1";
}

// Random names over a few letters and separators, against the order computed the slow way:
// every entry matched, sorted by kind of match, use, frecency, name and entry.
TEST(LauncherRankingTest, AgreesWithSortingEveryMatch) {
    std::mt19937 random(31);
    const std::string alphabet = "abc -._";
    const auto text = [&](std::size_t longest) {
        std::string out(1 + random() % longest, ' ');
        for (auto& c : out) {
            c = alphabet[random() % alphabet.size()];
        }
        return out;
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<std::string> owned;
        for (int i = 0; i < 120; ++i) {
            owned.push_back(text(9));
        }
        const std::vector<std::string_view> names(owned.begin(), owned.end());
        Ranker ranker(names);
        std::vector<std::optional<double>> keys(names.size());
        std::vector<launcher::ranking::Use> uses;
        for (int i = 0; i < 30; ++i) {
            const auto entry = static_cast<std::uint32_t>(random() % names.size());
            keys[entry] = static_cast<double>(random() % 4); // equal keys fall back on the name
            uses.push_back({entry, *keys[entry]});
        }
        if (round % 2 == 0) {
            ranker.set_uses(uses);
        } else {
            for (const auto& use : uses) {
                ranker.set_use(use);
            }
        }
        for (int q = 0; q < 30; ++q) {
            const std::string query = text(3);
            std::vector<std::uint32_t> expected;
            for (std::uint32_t e = 0; e < names.size(); ++e) {
                if (launcher::ranking::match(names[e], query) != Match::none) {
                    expected.push_back(e);
                }
            }
            std::ranges::sort(expected, [&](std::uint32_t a, std::uint32_t b) {
                const auto order = [&](std::uint32_t e) {
                    return std::tuple(launcher::ranking::match(names[e], query), !keys[e],
                                      -keys[e].value_or(0), names[e], e);
                };
                return order(a) < order(b);
            });
            for (const std::size_t limit : {1U, 3U, 8U}) {
                const auto found = ranker.best(query, limit);
                const std::vector<std::uint32_t> first(
                    expected.begin(),
                    expected.begin() + static_cast<std::ptrdiff_t>(std::min(limit, expected.size())));
                ASSERT_EQ(found, first)
                    << "query \"" << query << "\", limit " << limit << ", round " << round;
            }
        }
    }
}

TEST(LauncherRankingTest, FrecencyHalvesInAMonthAndKeysCompareAsScores) {
    const double month = launcher::ranking::half_life_seconds;
    const double now = 1.8e9;
    // Two uses a month ago weigh as one use now.
    double old_twice = launcher::ranking::add_use(std::nullopt, now - month);
    old_twice = launcher::ranking::add_use(old_twice, now - month);
    const double once_now = launcher::ranking::add_use(std::nullopt, now);
    EXPECT_NEAR(old_twice, once_now, 1e-9);
    // Three uses long ago lose to one yesterday; ten a month ago beat one today.
    double long_ago = launcher::ranking::add_use(std::nullopt, now - 6 * month);
    long_ago = launcher::ranking::add_use(long_ago, now - 6 * month);
    long_ago = launcher::ranking::add_use(long_ago, now - 6 * month);
    EXPECT_LT(long_ago, launcher::ranking::add_use(std::nullopt, now - 86400));
    double often = launcher::ranking::add_use(std::nullopt, now - month);
    for (int i = 0; i < 9; ++i) {
        often = launcher::ranking::add_use(often, now - month);
    }
    EXPECT_GT(often, once_now);
    // The order of the uses does not matter.
    EXPECT_NEAR(launcher::ranking::add_use(launcher::ranking::add_use(std::nullopt, now), now - month),
                launcher::ranking::add_use(launcher::ranking::add_use(std::nullopt, now - month), now), 1e-9);
}

} // namespace
} // namespace brumeta
