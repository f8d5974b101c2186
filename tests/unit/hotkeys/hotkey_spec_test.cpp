#include "hotkeys/hotkey_spec.hpp"

#include <set>

#include <gtest/gtest.h>

#include "modules/module.hpp"

namespace brumeta {
namespace {

using platform::Hotkey;
using platform::HotkeyKey;

HotkeySpec bare(const std::string& key) {
    return HotkeySpec{false, false, false, false, key};
}

// Every key a hotkey editor offers goes to a key of its own and back to the same name.
TEST(HotkeySpecTest, EveryOfferedKeyNameGoesToAKeyAndBackToTheSameName) {
    std::set<std::string_view> offered;
    for (const modules::Module* module : modules::table()) {
        offered.insert(module->offered_keys.begin(), module->offered_keys.end());
    }
    ASSERT_FALSE(offered.empty());
    std::set<std::uint32_t> ids;
    for (const auto name : offered) {
        const HotkeySpec spec = bare(std::string(name));
        auto hotkey = spec.to_hotkey();
        ASSERT_TRUE(hotkey) << name;
        EXPECT_EQ(hotkey->modifiers, 0U) << name;
        EXPECT_EQ(spec_of(*hotkey), spec) << name;
        EXPECT_TRUE(ids.insert(hotkey->id()).second) << name << " shares its key with another name";
    }
}

TEST(HotkeySpecTest, OtherKeyNamesAndCaseVariantsDoNotConvert) {
    for (const char* name : {"KeyA", "KeyB", "KeyL", "KeyZ", "Digit1", "F5", "Tab", "Escape", "keyv", "KEYV",
                             "space", "Keyv", " KeyV", "KeyV ", "arrowUp", "Numpad1", ""}) {
        EXPECT_FALSE(bare(name).to_hotkey()) << "'" << name << "'";
        EXPECT_FALSE(HotkeySpec({true, true, true, true, name}).to_hotkey()) << "'" << name << "'";
    }
}

TEST(HotkeySpecTest, ModifiersMapOneToOneAndEqualSpecsGiveEqualHotkeys) {
    struct Case {
        HotkeySpec spec;
        std::uint32_t modifiers;
    };
    const Case cases[] = {
        {{true, false, false, false, "KeyV"}, platform::mod_alt},
        {{false, true, false, false, "KeyV"}, platform::mod_ctrl},
        {{false, false, true, false, "KeyV"}, platform::mod_shift},
        {{false, false, false, true, "KeyV"}, platform::mod_meta},
        {{true, true, false, false, "KeyV"}, platform::mod_alt | platform::mod_ctrl},
        {{true, true, true, true, "KeyV"},
         platform::mod_alt | platform::mod_ctrl | platform::mod_shift | platform::mod_meta},
    };
    std::set<std::uint32_t> ids;
    for (const auto& c : cases) {
        auto hotkey = c.spec.to_hotkey();
        ASSERT_TRUE(hotkey);
        EXPECT_EQ(hotkey->modifiers, c.modifiers) << c.spec.accelerator_string();
        EXPECT_EQ(spec_of(*hotkey), c.spec);
        EXPECT_EQ(HotkeySpec(c.spec).to_hotkey()->id(), hotkey->id());
        EXPECT_TRUE(ids.insert(hotkey->id()).second) << c.spec.accelerator_string();
    }
    EXPECT_FALSE(ids.contains(bare("KeyV").to_hotkey()->id()));
}

TEST(HotkeySpecTest, AcceleratorAndLabelListTheHeldModifiersInFixedOrder) {
    struct Case {
        HotkeySpec spec;
        std::string accelerator;
        std::string label;
    };
    const Case cases[] = {
        {{true, true, false, false, "KeyV"}, "ctrl+alt+KeyV", "Ctrl+Option+KeyV"},
        {{true, true, false, false, "KeyS"}, "ctrl+alt+KeyS", "Ctrl+Option+KeyS"},
        {{false, false, false, true, "Space"}, "cmd+Space", "Cmd+Space"},
        {{true, false, false, false, "Space"}, "alt+Space", "Option+Space"},
        {{false, false, false, false, "Enter"}, "Enter", "Enter"},
        {{false, false, false, false, "Space"}, "Space", "Space"},
        {{true, true, true, true, "Backquote"},
         "ctrl+alt+shift+cmd+Backquote",
         "Ctrl+Option+Shift+Cmd+Backquote"},
        {{false, true, true, false, "ArrowLeft"}, "ctrl+shift+ArrowLeft", "Ctrl+Shift+ArrowLeft"},
        {{true, false, true, true, "KeyK"}, "alt+shift+cmd+KeyK", "Option+Shift+Cmd+KeyK"},
        // The key is copied verbatim, supported or not.
        {{true, true, false, false, "keyA!"}, "ctrl+alt+keyA!", "Ctrl+Option+keyA!"},
        {{false, false, false, true, ""}, "cmd+", "Cmd+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.spec.accelerator_string(), c.accelerator);
        EXPECT_EQ(c.spec.display_label(), c.label);
    }
}

TEST(HotkeySpecTest, JsonTextIsCompactWithMembersInFixedOrderAndReadsBackUnchanged) {
    const std::string text = R"({"alt":true,"ctrl":true,"shift":false,"meta":false,"key":"KeyV"})";
    auto spec = hotkey_spec_from_text(text);
    ASSERT_TRUE(spec);
    EXPECT_EQ(*spec, (HotkeySpec{true, true, false, false, "KeyV"}));
    EXPECT_EQ(to_json_text(*spec), text);
    EXPECT_EQ(spec->to_hotkey(), (Hotkey{platform::mod_ctrl | platform::mod_alt, HotkeyKey::KeyV}));

    EXPECT_EQ(to_json_text({false, true, true, true, "Backquote"}),
              R"({"alt":false,"ctrl":true,"shift":true,"meta":true,"key":"Backquote"})");
    // Any key text survives the trip, quotes and all.
    EXPECT_EQ(to_json_text(bare("a\"b")),
              R"({"alt":false,"ctrl":false,"shift":false,"meta":false,"key":"a\"b"})");
    EXPECT_EQ(hotkey_spec_from_text(to_json_text(bare("a\"b"))), bare("a\"b"));
}

TEST(HotkeySpecTest, ReadingToleratesMissingFlagsAndExtraMembersButNotWrongTypes) {
    struct Case {
        const char* text;
        std::optional<HotkeySpec> expected;
    };
    const Case cases[] = {
        {R"({"alt":true,"ctrl":true,"shift":false,"key":"KeyV"})",
         HotkeySpec{true, true, false, false, "KeyV"}},
        {R"({"key":"Space"})", HotkeySpec{false, false, false, false, "Space"}},
        {R"({"key":"KeyS","meta":true,"label":"x","alt":true})",
         HotkeySpec{true, false, false, true, "KeyS"}},
        {R"({"key":"KeyS","extra":{"alt":"yes"},"n":null})", HotkeySpec{false, false, false, false, "KeyS"}},
        {R"({"key":"KeyA"})", HotkeySpec{false, false, false, false, "KeyA"}},
        {R"({"alt":true,"ctrl":true,"shift":false,"meta":false})", std::nullopt},
        {R"({"alt":"yes","key":"KeyV"})", std::nullopt},
        {R"({"ctrl":1,"key":"KeyV"})", std::nullopt},
        {R"({"meta":null,"key":"KeyV"})", std::nullopt},
        {R"({"key":5})", std::nullopt},
        {R"({"key":null})", std::nullopt},
        {R"({"key":["KeyV"]})", std::nullopt},
        {R"(["KeyV"])", std::nullopt},
        {R"("KeyV")", std::nullopt},
        {"null", std::nullopt},
        {"", std::nullopt},
        {R"({"key":"KeyV")", std::nullopt},
        {"garbage", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hotkey_spec_from_text(c.text), c.expected) << c.text;
    }
}

} // namespace
} // namespace brumeta
