#include "launcher/ranking.hpp"

#include <string>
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
