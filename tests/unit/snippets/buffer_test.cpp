#include "snippets/buffer.hpp"

#include <gtest/gtest.h>

#include "platform/fake/controls.hpp"

namespace brumeta::snippets {
namespace {

using platform::keyboard::Typed;
using Events = std::vector<Typed>;

struct Outcome {
    std::string buffer;
    std::vector<Expansion> expansions;
};

Outcome run(const Events& events, const std::vector<Trigger>& snippets) {
    Outcome out;
    Lookup lookup = [&snippets](const std::string& typed) -> std::optional<Trigger> {
        for (const auto& s : snippets) {
            if (typed.ends_with(s.trigger)) {
                return s;
            }
        }
        return std::nullopt;
    };
    for (auto typed : events) {
        if (auto e = on_typed(out.buffer, typed, lookup)) {
            out.expansions.push_back(*e);
        }
    }
    return out;
}

Events chars(std::string_view utf8) {
    return platform::fake::keyboard::characters(utf8);
}

Events operator+(Events a, const Events& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Events erase{Typed::erase()};
const Events reset{Typed::reset()};

TEST(SnippetBufferTest, TypingDecidesWhatExpands) {
    const std::vector<Trigger> sig{{";sig", "Firma"}};
    struct Case {
        std::string name;
        Events typed;
        std::vector<Trigger> snippets;
        std::size_t expansions;
        std::string buffer_after;
    };
    const std::vector<Case> cases{
        {"trigger", chars(";sig"), sig, 1, ""},
        {"erase edits", chars(";sgi") + erase + erase + chars("ig"), sig, 1, ""},
        {"reset empties", chars(";s") + reset + chars("ig"), sig, 0, "ig"},
        {"erase on empty", erase + chars("a"), sig, 0, "a"},
        {"inside a word", chars("xx;sigxx"), sig, 1, "xx"},
        {"case counts", chars(";SIG"), sig, 0, ";SIG"},
        {"any character", chars("a]"), {{"a]", "x"}}, 1, ""},
        {"accented", chars("un caffè"), {{"caffè", "☕"}}, 1, ""},
        {"erase takes a whole character",
         chars(";caffè") + erase + chars("e"),
         {{"caffè!", "x"}},
         0,
         ";caffe"},
        {"beyond the BMP", chars("🙂") + erase + chars("ok"), {{"ok", "x"}}, 1, ""},
    };
    for (const auto& c : cases) {
        auto out = run(c.typed, c.snippets);
        EXPECT_EQ(out.expansions.size(), c.expansions) << c.name;
        EXPECT_EQ(out.buffer, c.buffer_after) << c.name;
    }
}

TEST(SnippetBufferTest, BufferKeepsTheLast32CharactersAndLongerTriggersNeverFire) {
    // Two-byte characters: the limit counts characters, and the kept text stays valid UTF-8.
    std::string typed;
    for (int i = 0; i < 40; ++i) {
        typed += "é";
    }
    std::string last32;
    for (int i = 0; i < 32; ++i) {
        last32 += "é";
    }
    auto out = run(chars(typed), {{last32 + "é", "never"}});
    EXPECT_EQ(out.buffer, last32);
    EXPECT_TRUE(out.expansions.empty());
    auto fires = run(chars(typed), {{last32, "yes"}});
    ASSERT_EQ(fires.expansions.size(), 1U);
    EXPECT_EQ(fires.expansions[0].backspaces, 32U);
}

} // namespace
} // namespace brumeta::snippets
