#include "hotkeys/hotkey_states.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using test::Json;

HotkeySpec ctrl_alt(const char* key) {
    return {.alt = true, .ctrl = true, .shift = false, .meta = false, .key = key};
}

std::vector<Json> changed_payloads() {
    std::vector<Json> out;
    for (auto& e : fake::shell::events()) {
        if (e.event == hotkeys::states_changed_event) {
            out.push_back(e.payload);
        }
    }
    return out;
}

Json record(const char* module, const Json& action, const char* accelerator, const Json& reason) {
    return Json{{"module", module},           {"action", action}, {"accelerator", accelerator},
                {"active", reason.is_null()}, {"reason", reason}, {"desktop_assigns", false},
                {"trigger", nullptr}};
}

class HotkeyStatesTest : public test::AppTest {};

TEST_F(HotkeyStatesTest, EveryTriedHotkeySaysWhetherItIsInForceAndWhyNot) {
    EXPECT_EQ(call("list_hotkey_states"), Json::array()) << "every module starts off";
    fake::hotkeys::occupy(*ctrl_alt("ArrowLeft").to_hotkey());
    fake::hotkeys::occupy(*ctrl_alt("KeyV").to_hotkey());
    enable("window_manager");
    enable("clipboard_manager");
    call("shelf_set_hotkey", {{"spec", to_json(ctrl_alt("KeyA"))}});
    enable("shelf");

    const auto states = call("list_hotkey_states");
    ASSERT_EQ(states.size(), 15U) << states.dump();
    EXPECT_EQ(states[0],
              record("window_manager", "left_half", "ctrl+alt+ArrowLeft", "in uso da un'altra applicazione"));
    EXPECT_EQ(states[1], record("window_manager", "right_half", "ctrl+alt+ArrowRight", nullptr));
    EXPECT_EQ(states[12], record("window_manager", "cycle_same_app", "ctrl+alt+Backquote", nullptr));
    EXPECT_EQ(states[13],
              record("clipboard_manager", nullptr, "ctrl+alt+KeyV", "in uso da un'altra applicazione"));
    EXPECT_EQ(states[14], record("shelf", nullptr, "ctrl+alt+KeyA", "tasto non supportato"));
    EXPECT_EQ(changed_payloads().back(), states) << "the event carries the whole list";

    // Taken by an earlier action of brumeta itself: the facility's own reason.
    call("wm_set_hotkey", {{"action", "top_left"}, {"spec", to_json(ctrl_alt("ArrowRight"))}});
    EXPECT_EQ(call("list_hotkey_states")[4], record("window_manager", "top_left", "ctrl+alt+ArrowRight",
                                                    "già in uso da un'altra scorciatoia di brumeta"));

    enable("clipboard_manager", false);
    const auto after = call("list_hotkey_states");
    EXPECT_TRUE(
        std::ranges::none_of(after, [](const Json& s) { return s["module"] == "clipboard_manager"; }));
}

TEST_F(HotkeyStatesTest, TheLauncherRecordsTheCombinationInForceOrTheOneItFirstTried) {
    fake::hotkeys::occupy(platform::Hotkey{platform::mod_meta, platform::HotkeyKey::Space});
    enable("launcher");
    EXPECT_EQ(call("list_hotkey_states"), Json::array({record("launcher", nullptr, "alt+Space", nullptr)}))
        << "the fallback is in force";

    fake::hotkeys::occupy(platform::Hotkey{platform::mod_alt, platform::HotkeyKey::Space});
    enable("launcher", false);
    enable("launcher");
    EXPECT_EQ(call("list_hotkey_states"),
              Json::array({record("launcher", nullptr, "cmd+Space", "in uso da un'altra applicazione")}));
}

TEST_F(HotkeyStatesTest, OnlyAChangeIsAnnounced) {
    enable("window_manager");
    const auto before = changed_payloads().size();
    // Switching the pomodoro on synchronises every module again; only its own record is new.
    enable("pomodoro_timer");
    const auto events = changed_payloads();
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back().back(), record("pomodoro_timer", nullptr, "ctrl+alt+KeyP", nullptr));
}

TEST_F(HotkeyStatesTest, WhereTheDesktopAssignsTheKeysEachRecordCarriesTheKeyItReports) {
    fake::hotkeys::assign_keys_as_desktop(true);
    enable("window_manager");
    enable("clipboard_manager");
    const auto find = [](const Json& list, const Json& action, const char* module) {
        for (const auto& s : list) {
            if (s["module"] == module && s["action"] == action) {
                return s;
            }
        }
        return Json();
    };
    auto states = call("list_hotkey_states");
    EXPECT_EQ(find(states, nullptr, "clipboard_manager")["desktop_assigns"], true);
    EXPECT_EQ(find(states, nullptr, "clipboard_manager")["trigger"], nullptr) << "nothing reported yet";

    // The desktop names a panel's hotkey by the panel's label and an action's by its name.
    const auto before = changed_payloads().size();
    fake::hotkeys::report_trigger("clipboard", "Ctrl+Alt+V");
    fake::hotkeys::report_trigger("left_half", "Meta+Left");
    const auto events = changed_payloads();
    ASSERT_EQ(events.size(), before + 2) << "each report is announced";
    states = call("list_hotkey_states");
    EXPECT_EQ(events.back(), states);
    EXPECT_EQ(find(states, nullptr, "clipboard_manager")["trigger"], "Ctrl+Alt+V");
    EXPECT_EQ(find(states, "left_half", "window_manager")["trigger"], "Meta+Left");
    EXPECT_EQ(find(states, "right_half", "window_manager")["trigger"], nullptr);
}

} // namespace
} // namespace brumeta
