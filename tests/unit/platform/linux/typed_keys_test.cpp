#include "platform/linux/keyboard/typed_keys.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace brumeta::platform::linux_desktop {
namespace {

using keyboard::Typed;

// X keycodes (evdev + 8) by position on a 105-key keyboard.
enum Key : std::uint32_t {
    tilde = 49,
    digit1 = 10,
    digit2 = 11,
    digit6 = 15,
    digit7 = 16,
    minus = 20,
    equal = 21,
    q = 24,
    e = 26,
    i = 31,
    bracket_left = 34,
    a = 38,
    s = 39,
    g = 42,
    semicolon = 47,
    comma = 59,
    period = 60,
    slash = 61,
    space = 65,
    backspace = 22,
    enter = 36,
    escape = 9,
    left = 113,
    shift = 50,
    control = 37,
    alt = 64,
    altgr = 108,
    caps_lock = 66,
};

// One tap of `key` with `held` kept down around it.
struct Tap {
    Key key;
    std::vector<Key> held;
};

std::vector<Typed> typed_on(const char* layout, const std::vector<Tap>& taps, const char* variant = "") {
    auto keys = TypedKeys::for_layout(layout, variant);
    EXPECT_NE(keys, nullptr) << layout;
    std::vector<Typed> out;
    auto feed = [&](Key k, bool down) {
        if (auto t = keys->key(k, down)) {
            out.push_back(*t);
        }
    };
    for (const auto& tap : taps) {
        for (Key h : tap.held) {
            feed(h, true);
        }
        feed(tap.key, true);
        feed(tap.key, false);
        for (auto it = tap.held.rbegin(); it != tap.held.rend(); ++it) {
            feed(*it, false);
        }
    }
    return out;
}

std::vector<Typed> text(std::u32string_view s) {
    std::vector<Typed> out;
    for (char32_t c : s) {
        out.push_back(Typed::of(c));
    }
    return out;
}

TEST(TypedKeysTest, ATriggerTypedOnEachLayoutArrivesAsItsCharacters) {
    struct Case {
        const char* layout;
        std::vector<Tap> taps;
        std::u32string expected;
    };
    const std::vector<Case> cases{
        {"us", {{semicolon, {}}, {s, {}}, {i, {}}, {g, {}}, {slash, {}}, {minus, {}}}, U";sig/-"},
        // Italian: ';' is Shift+comma, '-' sits where US has '/'.
        {"it", {{comma, {shift}}, {s, {}}, {i, {}}, {g, {}}, {slash, {}}, {bracket_left, {}}}, U";sig-è"},
        {"it", {{bracket_left, {shift}}, {bracket_left, {altgr}}, {semicolon, {altgr}}}, U"é[@"},
        {"de", {{comma, {shift}}, {s, {}}, {slash, {}}, {minus, {}}, {bracket_left, {}}}, U";s-ßü"},
        // French AZERTY: ';' unshifted where US has ',', '-' on the 6 key, é on the 2 key.
        {"fr", {{comma, {}}, {s, {}}, {digit6, {}}, {digit2, {}}, {digit7, {}}}, U";s-éè"},
        {"us", {{a, {shift}}, {digit1, {shift}}, {space, {}}}, U"A! "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typed_on(c.layout, c.taps), text(c.expected)) << c.layout;
    }
}

TEST(TypedKeysTest, DeadKeysAndLocksGiveTheCharacterTheyMake) {
    struct Case {
        const char* name;
        const char* layout;
        std::vector<Tap> taps;
        std::vector<Typed> expected;
    };
    const std::vector<Case> cases{
        // German: ^ then e, ´ then a.
        {"dead circumflex", "de", {{tilde, {}}, {e, {}}, {equal, {}}, {a, {}}}, text(U"êá")},
        // French: the key right of P is a dead circumflex, with Shift a dead diaeresis.
        {"dead keys of AZERTY",
         "fr",
         {{bracket_left, {}}, {e, {}}, {bracket_left, {shift}}, {i, {}}},
         text(U"êï")},
        {"dead key then a key it cannot compose",
         "de",
         {{tilde, {}}, {q, {}}, {s, {}}},
         {Typed::reset(), Typed::of(U's')}},
        {"caps lock", "us", {{caps_lock, {}}, {s, {}}, {caps_lock, {}}, {s, {}}}, text(U"Ss")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typed_on(c.layout, c.taps), c.expected) << c.name;
    }
}

TEST(TypedKeysTest, EditingKeysAndShortcutsEraseOrReset) {
    const std::vector<Typed> typed = typed_on("it", {{s, {}},
                                                     {backspace, {}},
                                                     {enter, {}},
                                                     {escape, {}},
                                                     {left, {}},
                                                     {s, {control}},
                                                     {s, {alt}},
                                                     {s, {}}});
    EXPECT_EQ(typed, (std::vector<Typed>{Typed::of(U's'), Typed::erase(), Typed::reset(), Typed::reset(),
                                         Typed::reset(), Typed::reset(), Typed::reset(), Typed::of(U's')}));
}

TEST(TypedKeysTest, ModifiersAloneTypeNothing) {
    EXPECT_TRUE(typed_on("it", {{shift, {}}, {altgr, {}}, {control, {}}, {alt, {}}}).empty());
}

} // namespace
} // namespace brumeta::platform::linux_desktop
