#include "modules/module.hpp"
#include "windows/panels.hpp"

#include <gtest/gtest.h>

#include "hotkeys/hotkey_manager.hpp"
#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using test::exec_sql;
using test::Json;
using test::query_text;

HotkeySpec ctrl_alt_spec(const char* key) {
    return {true, true, false, false, key};
}

const HotkeySpec ctrl_shift_u{false, true, true, false, "KeyU"};
const char* const ctrl_shift_u_text = R"({"alt":false,"ctrl":true,"shift":true,"meta":false,"key":"KeyU"})";
const char* const taken_elsewhere = "in uso da un'altra applicazione";

std::vector<std::string> held_by(const std::string& module) {
    std::vector<std::string> out;
    for (const auto& r : hotkey_manager::registrations()) {
        if (r.module == module) {
            out.push_back(spec_of(r.hotkey).accelerator_string());
        }
    }
    return out;
}

std::expected<void, std::string> press(const HotkeySpec& spec) {
    return fake::hotkeys::press(*spec.to_hotkey());
}

struct Panel {
    const char* module;
    const char* get;
    const char* set;
    const char* hide;
    const char* setting;
    const char* label;
    const char* event;
    HotkeySpec default_spec;
};

const Panel panels[] = {
    {"launcher",
     "launcher_get_hotkey",
     "launcher_set_hotkey",
     "launcher_hide",
     "launcher.hotkey",
     "launcher",
     "launcher://opened",
     {false, false, false, true, "Space"}},
    {"clipboard_manager", "clipboard_get_hotkey", "clipboard_set_hotkey", "clipboard_hide",
     "clipboard_manager.hotkey", "clipboard", "clipboard://opened", ctrl_alt_spec("KeyV")},
    {"shelf", "shelf_get_hotkey", "shelf_set_hotkey", "shelf_hide", "shelf.hotkey", "shelf", "shelf://opened",
     ctrl_alt_spec("KeyS")},
    {"quick_task_capture", "quick_task_get_hotkey", "quick_task_set_hotkey", "quick_task_hide",
     "quick_task_capture.hotkey", "quick_task", "quick_task://opened", ctrl_alt_spec("KeyT")},
    {"emoji_picker", "emoji_get_hotkey", "emoji_set_hotkey", "emoji_hide", "emoji_picker.hotkey", "emoji",
     "emoji://opened", ctrl_alt_spec("KeyE")},
    {"dev_scratchpad", "scratchpad_get_hotkey", "scratchpad_set_hotkey", "scratchpad_hide",
     "dev_scratchpad.hotkey", "scratchpad", "scratchpad://opened", ctrl_alt_spec("KeyH")},
};

void PrintTo(const Panel& panel, std::ostream* out) {
    *out << panel.module;
}

class PanelBindingTest : public test::AppTest, public ::testing::WithParamInterface<Panel> {};

TEST_P(PanelBindingTest, TheDefaultHotkeyTogglesThePanelAndOnlyTheShowingIsAnnounced) {
    const Panel& p = GetParam();
    EXPECT_EQ(call(p.get).dump(), to_json(p.default_spec).dump());
    enable(p.module);
    EXPECT_EQ(held_by(p.module), std::vector{p.default_spec.accelerator_string()});
    const auto events_before = fake::shell::events().size();

    ASSERT_TRUE(press(p.default_spec));
    const std::string l = p.label;
    EXPECT_TRUE(fake::shell::windows()[l].visible);
    EXPECT_TRUE(fake::shell::windows()[l].focused);
    EXPECT_EQ(fake::shell::window_log(),
              (std::vector<std::string>{"center:" + l, "show:" + l, "focus:" + l}));
    auto events = fake::shell::events();
    ASSERT_EQ(events.size(), events_before + 1);
    EXPECT_EQ(events.back().event, p.event);
    EXPECT_EQ(events.back().payload, Json(nullptr));
    EXPECT_EQ(events.back().target, l);

    ASSERT_TRUE(press(p.default_spec));
    EXPECT_FALSE(fake::shell::windows()[l].visible);
    EXPECT_EQ(fake::shell::window_log().back(), "hide:" + l);
    EXPECT_EQ(fake::shell::events().size(), events_before + 1) << "hiding announces nothing";

    // The hide command: harmless on a hidden panel, hides a visible one.
    EXPECT_EQ(call(p.hide), Json(nullptr));
    EXPECT_FALSE(fake::shell::windows()[l].visible);
    ASSERT_TRUE(press(p.default_spec));
    ASSERT_TRUE(fake::shell::windows()[l].visible);
    EXPECT_EQ(call(p.hide), Json(nullptr));
    EXPECT_FALSE(fake::shell::windows()[l].visible);
}

TEST_P(PanelBindingTest, SettingTheHotkeyStoresItsCompactTextAndMovesTheRegistration) {
    const Panel& p = GetParam();
    enable(p.module);
    EXPECT_EQ(call(p.set, Json::parse(R"({"spec":{"key":"KeyU","shift":true,"ctrl":true,"label":"x"}})")),
              Json(nullptr));
    EXPECT_EQ(query_text(std::string("SELECT value FROM app_settings WHERE key = '") + p.setting + "'"),
              ctrl_shift_u_text);
    EXPECT_EQ(call(p.get).dump(), ctrl_shift_u_text);
    EXPECT_EQ(held_by(p.module), std::vector<std::string>{"ctrl+shift+KeyU"});
    EXPECT_FALSE(press(p.default_spec)) << "the old combination is free again";
    ASSERT_TRUE(press(ctrl_shift_u));
    EXPECT_TRUE(fake::shell::windows()[p.label].visible);
}

TEST_P(PanelBindingTest, SettingTheHotkeyOfADisabledModuleRegistersItOnlyOnceEnabled) {
    const Panel& p = GetParam();
    EXPECT_EQ(call(p.set, {{"spec", to_json(ctrl_shift_u)}}), Json(nullptr));
    EXPECT_TRUE(fake::hotkeys::registered().empty());
    enable(p.module);
    EXPECT_EQ(held_by(p.module), std::vector<std::string>{"ctrl+shift+KeyU"});
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelBindingTest, ::testing::ValuesIn(panels),
                         [](const auto& param_info) { return std::string(param_info.param.module); });

class ModuleBindingTest : public test::AppTest {};

TEST_F(ModuleBindingTest, ModulesWithoutAPanelBindTheirHotkeyWithoutTouchingAnyWindow) {
    struct Case {
        const char* module;
        const char* get;
        const char* set;
        HotkeySpec default_spec;
    };
    const Case cases[] = {
        {"snippet_manager", "snippets_get_hotkey", "snippets_set_hotkey", ctrl_alt_spec("KeyN")},
        {"pomodoro_timer", "pomodoro_get_hotkey", "pomodoro_set_hotkey", ctrl_alt_spec("KeyP")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(c.get).dump(), to_json(c.default_spec).dump()) << c.module;
        enable(c.module);
        ASSERT_TRUE(press(c.default_spec)) << c.module;
        EXPECT_TRUE(fake::shell::window_log().empty()) << c.module;

        EXPECT_EQ(call(c.set, {{"spec", to_json(ctrl_shift_u)}}), Json(nullptr));
        EXPECT_EQ(call(c.get).dump(), ctrl_shift_u_text);
        EXPECT_EQ(held_by(c.module), std::vector<std::string>{"ctrl+shift+KeyU"});
        enable(c.module, false);
    }
}

TEST_F(ModuleBindingTest, ACombinationTakenElsewhereIsLoggedWithTheModulesOwnLine) {
    struct Case {
        const char* module;
        HotkeySpec default_spec;
        const char* line;
    };
    const Case cases[] = {
        {"clipboard_manager", ctrl_alt_spec("KeyV"), "[brumeta] hotkey clipboard manager non registrabile: "},
        {"snippet_manager", ctrl_alt_spec("KeyN"), "[brumeta] hotkey snippet manager non registrabile: "},
        {"shelf", ctrl_alt_spec("KeyS"), "[brumeta] hotkey shelf non registrabile: "},
        {"quick_task_capture", ctrl_alt_spec("KeyT"),
         "[brumeta] hotkey quick task capture non registrabile: "},
        {"pomodoro_timer", ctrl_alt_spec("KeyP"), "[brumeta] hotkey pomodoro non registrabile: "},
        {"emoji_picker", ctrl_alt_spec("KeyE"), "[brumeta] hotkey emoji picker non registrabile: "},
        {"dev_scratchpad", ctrl_alt_spec("KeyH"), "[brumeta] hotkey dev scratchpad non registrabile: "},
    };
    for (const auto& c : cases) {
        fake::hotkeys::occupy(*c.default_spec.to_hotkey());
        ::testing::internal::CaptureStderr();
        enable(c.module);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(c.line) + taken_elsewhere + "\n");
        EXPECT_TRUE(held_by(c.module).empty()) << c.module;
        ::testing::internal::CaptureStderr();
        enable(c.module, false);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a module that is off registers nothing";
    }
}

TEST_F(ModuleBindingTest, AStoredKeyThatIsNotSupportedIsKeptAndSilentlyRegistersNothing) {
    enable("clipboard_manager");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(call("clipboard_set_hotkey", {{"spec", {{"ctrl", true}, {"key", "KeyA"}}}}), Json(nullptr));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(held_by("clipboard_manager").empty());
    EXPECT_EQ(call("clipboard_get_hotkey").dump(),
              R"({"alt":false,"ctrl":true,"shift":false,"meta":false,"key":"KeyA"})");
}

TEST_F(ModuleBindingTest, AnUnreadableStoredValueMeansTheDefaultAndIsLeftInPlace) {
    for (const char* stored : {R"({"alt":"yes","key":"KeyD"})", R"({"ctrl":true})", "KeyD", ""}) {
        exec_sql(std::string("INSERT OR REPLACE INTO app_settings (key, value) VALUES ('shelf.hotkey', '") +
                 stored + "')");
        EXPECT_EQ(call("shelf_get_hotkey"), to_json(ctrl_alt_spec("KeyS"))) << stored;
        enable("shelf");
        EXPECT_EQ(held_by("shelf"), std::vector<std::string>{"ctrl+alt+KeyS"}) << stored;
        enable("shelf", false);
        EXPECT_EQ(query_text("SELECT value FROM app_settings WHERE key = 'shelf.hotkey'"), stored);
    }
}

TEST_F(ModuleBindingTest, ACombinationSharedByTwoModulesStaysWithItsHolderUntilTheNextStart) {
    const HotkeySpec shared = ctrl_alt_spec("KeyS");
    enable("shelf");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(call("clipboard_set_hotkey", {{"spec", to_json(shared)}}), Json(nullptr));
    enable("clipboard_manager");
    // A later pass re-synchronises everything in registry order: the clipboard manager comes
    // first and fails while the shelf still holds the combination, then the shelf takes it again.
    enable("emoji_picker");
    const std::string line = "[brumeta] hotkey clipboard manager non registrabile: "
                             "già in uso da un'altra scorciatoia di brumeta\n";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), line + line);
    EXPECT_TRUE(held_by("clipboard_manager").empty());
    EXPECT_EQ(held_by("shelf"), std::vector<std::string>{"ctrl+alt+KeyS"});
    ASSERT_TRUE(press(shared));
    EXPECT_TRUE(fake::shell::windows()["shelf"].visible);
    EXPECT_FALSE(fake::shell::windows()["clipboard"].visible);

    // At start-up nobody holds it: the module earlier in registry order gets it.
    ::testing::internal::CaptureStderr();
    restart();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[brumeta] hotkey shelf non registrabile: già in uso da un'altra scorciatoia di brumeta\n");
    EXPECT_EQ(held_by("clipboard_manager"), std::vector<std::string>{"ctrl+alt+KeyS"});
    EXPECT_TRUE(held_by("shelf").empty());
    ASSERT_TRUE(press(shared));
    EXPECT_TRUE(fake::shell::windows()["clipboard"].visible);
}

TEST(ModuleBindingWithoutWindowsTest, TogglingOrHidingAMissingPanelDoesNothing) {
    test::reset_process_state();
    for (const auto& p : panels) {
        const auto* module = modules::find(p.module);
        ASSERT_NE(module, nullptr);
        ASSERT_TRUE(module->panel);
        windows::toggle_panel(*module->panel);
        windows::hide_panel(*module->panel);
    }
    EXPECT_TRUE(fake::shell::window_log().empty());
    EXPECT_TRUE(fake::shell::events().empty());
}

} // namespace
} // namespace brumeta
