#include "snippets/buffer.hpp"

#include <map>

#include <gtest/gtest.h>

namespace brumeta::snippets {
namespace {

// macOS key codes of the characters used below.
const std::map<char, std::uint16_t> code_of{
    {'a', 0},  {'s', 1}, {'g', 5},  {'i', 34}, {'x', 7}, {';', 41},
    {' ', 49}, {'z', 6}, {'1', 18}, {'/', 44}, {'c', 8}, {'f', 3},
};
constexpr std::uint16_t bksp = 51;
constexpr std::uint16_t ret = 36;
constexpr std::uint16_t right_bracket = 30;

struct Outcome {
    std::string buffer;
    std::vector<Expansion> expansions;
};

Outcome run(const std::vector<std::uint16_t>& keys, const std::vector<Trigger>& snippets) {
    Outcome out;
    Lookup lookup = [&snippets](const std::string& typed) -> std::optional<Trigger> {
        for (const auto& s : snippets) {
            if (typed.ends_with(s.trigger)) {
                return s;
            }
        }
        return std::nullopt;
    };
    for (auto key : keys) {
        if (auto e = on_key(out.buffer, key, lookup)) {
            out.expansions.push_back(*e);
        }
    }
    return out;
}

std::vector<std::uint16_t> keys(const std::string& text) {
    std::vector<std::uint16_t> out;
    for (char c : text) {
        out.push_back(code_of.at(c));
    }
    return out;
}

std::vector<std::uint16_t> operator+(std::vector<std::uint16_t> a, const std::vector<std::uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(SnippetBufferTest, KeyTableFollowsTheAnsiLayoutWithoutShift) {
    const std::vector<std::pair<std::uint16_t, std::optional<char>>> cases{
        {0, 'a'},           {9, 'v'},           {10, std::nullopt}, {22, '6'},          {23, '5'},
        {30, std::nullopt}, {33, '['},          {36, std::nullopt}, {39, '\''},         {42, '\\'},
        {47, '.'},          {48, std::nullopt}, {49, ' '},          {50, std::nullopt}, {53, std::nullopt},
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(key_char(code), expected) << code;
    }
}

TEST(SnippetBufferTest, TypingDecidesWhatExpands) {
    const std::vector<Trigger> sig{{";sig", "Firma"}};
    struct Case {
        std::string name;
        std::vector<std::uint16_t> keys;
        std::vector<Trigger> snippets;
        std::size_t expansions;
        std::string buffer_after;
    };
    const std::vector<Case> cases{
        {"trigger", keys(";sig"), sig, 1, ""},
        {"backspace edits", keys(";sgi") + std::vector<std::uint16_t>{bksp, bksp} + keys("ig"), sig, 1, ""},
        {"return resets", keys(";s") + std::vector<std::uint16_t>{ret} + keys("ig"), sig, 0, "ig"},
        {"backspace on empty", std::vector<std::uint16_t>{bksp} + keys("a"), sig, 0, "a"},
        {"inside a word", keys("xx;sigxx"), sig, 1, "xx"},
        {"right bracket never", keys("a") + std::vector<std::uint16_t>{right_bracket}, {{"a]", "x"}}, 0, ""},
        {"non-ascii never", keys(";caff"), {{";caffè", "x"}}, 0, ";caff"},
    };
    for (const auto& c : cases) {
        auto out = run(c.keys, c.snippets);
        EXPECT_EQ(out.expansions.size(), c.expansions) << c.name;
        EXPECT_EQ(out.buffer, c.buffer_after) << c.name;
    }
}

TEST(SnippetBufferTest, BufferKeepsTheLast32AndLongerTriggersNeverFire) {
    const std::string typed(40, 'a');
    const std::vector<Trigger> snippets{{std::string(33, 'a'), "never"}};
    auto out = run(keys(typed), snippets);
    EXPECT_EQ(out.buffer, std::string(32, 'a'));
    EXPECT_TRUE(out.expansions.empty());
    auto fires = run(keys(typed), {{std::string(32, 'a'), "yes"}});
    ASSERT_EQ(fires.expansions.size(), 1U);
    EXPECT_EQ(fires.expansions[0].backspaces, 32U);
}

} // namespace
} // namespace brumeta::snippets
