#include <map>
#include <string>

#include <gtest/gtest.h>

#include "emoji/ranking.hpp"
#include "emoji/table.hpp"

namespace brumeta::emoji {
namespace {

std::string symbols(const std::vector<EmojiResult>& results) {
    std::string out;
    for (const auto& r : results) {
        out += r.emoji + " ";
    }
    return out;
}

auto counts(std::map<std::string, std::int64_t> stored) {
    return [stored = std::move(stored)](std::string_view symbol) -> std::int64_t {
        auto it = stored.find(std::string(symbol));
        return it == stored.end() ? 0 : it->second;
    };
}

TEST(EmojiSearch, MatchesKeywordSubstringsInTableOrder) {
    struct Case {
        std::string query;
        std::string expected;
    };
    const Case cases[] = {
        {"LOVE", "😍 ❤️ "},
        {"ok", "👍 ✅ "},
        {"check", "✅ ✓ "},
        {"zzz", ""},
        {"pollice su", "👍 "},
        {"  cuor\t", "😍 ❤️ "},
        {"ATTENZIONE", "⚠️ "},
        {"\xE2\x80\x83"
         "euro",
         "€ "},
        {"😀", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(symbols(search(c.query, counts({}))), c.expected) << c.query;
    }
}

TEST(EmojiSearch, EmptyQueryListsThirtyAndDropsTheLastRanked) {
    auto all = search("   ", counts({}));
    ASSERT_EQ(all.size(), 30u);
    EXPECT_EQ(all.front().emoji, "😀");
    EXPECT_EQ(all.back().emoji, "€");
    // With § used once it ranks first, and € (now last) is the one dropped.
    auto ranked = search("", counts({{"§", 1}}));
    EXPECT_EQ(ranked.front().emoji, "§");
    EXPECT_EQ(ranked.back().emoji, "×");
}

TEST(EmojiSearch, RanksByUseCountKeepingTableOrderForTies) {
    auto out = search("love", counts({{"❤️", 1}}));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].emoji, "❤️");
    EXPECT_EQ(out[0].use_count, 1);
    EXPECT_EQ(out[1].use_count, 0);
    auto tied = search("o", counts({{"🔥", 2}, {"👍", 2}, {"😍", 5}}));
    ASSERT_GE(tied.size(), 4u);
    EXPECT_EQ(symbols({tied.begin(), tied.begin() + 4}), "😍 👍 🔥 😀 ");
}

TEST(EmojiTable, VariationSelectorsArePartOfTheSymbol) {
    EXPECT_EQ(table().size(), 31u);
    EXPECT_EQ(table()[10].symbol, "\u26A0\uFE0F");
    EXPECT_EQ(table()[13].symbol, "\u2764\uFE0F");
    EXPECT_EQ(table()[24].symbol, "\U0001F5D3\uFE0F");
}

} // namespace
} // namespace brumeta::emoji
