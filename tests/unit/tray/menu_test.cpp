#include "tray/menu.hpp"

#include <gtest/gtest.h>

#include "hotkeys/hotkey_spec.hpp"
#include "modules/module.hpp"
#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using platform::Menu;
using platform::MenuItem;
using test::exec_sql;
using test::Json;

MenuItem item(const char* id, const char* label, bool enabled,
              std::optional<std::string> accelerator = std::nullopt) {
    return {id, label, enabled, std::move(accelerator), false};
}
const MenuItem separator{"", "", false, std::nullopt, true};

Menu around(const std::vector<MenuItem>& modules) {
    Menu menu{item("title", "brumeta", false), separator};
    menu.insert(menu.end(), modules.begin(), modules.end());
    menu.insert(menu.end(), {separator, item("open_settings", "Impostazioni\u2026", true), separator,
                             item("quit", "Esci", true)});
    return menu;
}

Menu tray_menu() {
    auto icon = fake::tray::icon("brumeta-tray");
    EXPECT_TRUE(icon);
    return icon ? icon->menu : Menu{};
}

class TrayMenuTest : public test::AppTest {};

TEST_F(TrayMenuTest, OnANewDatabaseEveryModuleIsAGreyedLine) {
    const Menu expected = around({
        item("noop:window_manager", "\u25CB Window Manager (disattivato)", false),
        item("noop:launcher", "\u25CB Launcher (disattivato)", false),
        item("noop:clipboard_manager", "\u25CB Clipboard Manager (disattivato)", false),
        item("noop:snippet_manager", "\u25CB Snippet Manager (disattivato)", false),
        item("noop:shelf", "\u25CB Shelf (disattivato)", false),
        item("noop:quick_task_capture", "\u25CB Quick Task Capture (disattivato)", false),
        item("noop:pomodoro_timer", "\u25CB Pomodoro Timer (disattivato)", false),
        item("noop:emoji_picker", "\u25CB Emoji & Simboli (disattivato)", false),
        item("noop:dev_scratchpad", "\u25CB Dev Scratchpad (disattivato)", false),
    });
    EXPECT_EQ(tray_menu(), expected);
    EXPECT_EQ(tray::build_menu(), expected);
}

TEST_F(TrayMenuTest, ModulesThatAreOnOfferTheirPanelWithItsHotkeyOrShowABlackCircle) {
    for (const modules::Module* module : modules::table()) {
        enable(std::string(module->id));
    }
    EXPECT_EQ(tray_menu(),
              around({
                  item("noop:window_manager", "\u25CF Window Manager", false),
                  item("open:launcher", "Apri Launcher", true, "cmd+Space"),
                  item("open:clipboard_manager", "Apri Clipboard Manager", true, "ctrl+alt+KeyV"),
                  item("noop:snippet_manager", "\u25CF Snippet Manager", false),
                  item("open:shelf", "Apri Shelf", true, "ctrl+alt+KeyS"),
                  item("open:quick_task_capture", "Apri Quick Task Capture", true, "ctrl+alt+KeyT"),
                  item("noop:pomodoro_timer", "\u25CF Pomodoro Timer", false),
                  item("open:emoji_picker", "Apri Emoji & Simboli", true, "ctrl+alt+KeyE"),
                  item("open:dev_scratchpad", "Apri Dev Scratchpad", true, "ctrl+alt+KeyH"),
              }));
}

TEST_F(TrayMenuTest, PanelAcceleratorsFollowTheStoredSpecEvenWhenItCouldNotBeRegistered) {
    exec_sql(R"(INSERT INTO app_settings (key, value) VALUES ('shelf.hotkey', '{"alt":"yes","key":"KeyD"}'),
                ('emoji_picker.hotkey', '{"ctrl":true,"shift":true,"key":"KeyA"}'))");
    fake::hotkeys::occupy(*HotkeySpec{true, true, false, false, "KeyV"}.to_hotkey());
    ::testing::internal::CaptureStderr();
    for (auto id : {"clipboard_manager", "shelf", "emoji_picker"}) {
        enable(id);
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(tray::overlay_hotkey_accelerator("clipboard_manager"), "ctrl+alt+KeyV");
    EXPECT_EQ(tray::overlay_hotkey_accelerator("shelf"), "ctrl+alt+KeyS") << "unreadable: the default's";
    EXPECT_EQ(tray::overlay_hotkey_accelerator("emoji_picker"), "ctrl+shift+KeyA");
    EXPECT_EQ(tray_menu()[4].accelerator, "ctrl+alt+KeyV");
    for (auto id : {"window_manager", "snippet_manager", "pomodoro_timer", "launcher", "unknown"}) {
        EXPECT_EQ(tray::overlay_hotkey_accelerator(id), std::nullopt) << id;
    }
}

TEST_F(TrayMenuTest, DisplayNamesOfTheNineModulesAndOfAnythingElse) {
    const std::pair<const char*, const char*> cases[] = {
        {"window_manager", "Window Manager"},
        {"launcher", "Launcher"},
        {"clipboard_manager", "Clipboard Manager"},
        {"snippet_manager", "Snippet Manager"},
        {"shelf", "Shelf"},
        {"quick_task_capture", "Quick Task Capture"},
        {"pomodoro_timer", "Pomodoro Timer"},
        {"emoji_picker", "Emoji & Simboli"},
        {"dev_scratchpad", "Dev Scratchpad"},
        {"Shelf", "Modulo"},
        {"", "Modulo"},
        {"clipboard", "Modulo"},
    };
    for (const auto& [id, name] : cases) {
        EXPECT_EQ(tray::display_name(id), name) << id;
    }
}

TEST_F(TrayMenuTest, ChoosingQuitEndsWithStatusZero) {
    ASSERT_TRUE(fake::tray::select("brumeta-tray", "quit"));
    EXPECT_EQ(fake::shell::exit_status(), 0);
}

TEST_F(TrayMenuTest, ChoosingSettingsShowsAndFocusesTheSettingsWindow) {
    ASSERT_TRUE(fake::tray::select("brumeta-tray", "open_settings"));
    EXPECT_TRUE(fake::shell::windows()["settings"].visible);
    EXPECT_TRUE(fake::shell::windows()["settings"].focused);
    EXPECT_EQ(fake::shell::window_log(), (std::vector<std::string>{"show:settings", "focus:settings"}));
}

TEST_F(TrayMenuTest, ChoosingAPanelItemTogglesThatPanel) {
    const std::pair<const char*, const char*> panels[] = {
        {"launcher", "launcher"},  {"clipboard_manager", "clipboard"},
        {"shelf", "shelf"},        {"quick_task_capture", "quick_task"},
        {"emoji_picker", "emoji"}, {"dev_scratchpad", "scratchpad"},
    };
    for (const auto& [module, label] : panels) {
        enable(module);
        const std::string id = std::string("open:") + module;
        ASSERT_TRUE(fake::tray::select("brumeta-tray", id)) << id;
        for (const auto& [other, state] : fake::shell::windows()) {
            EXPECT_EQ(state.visible, other == label) << id << " -> " << other;
        }
        EXPECT_EQ(fake::shell::events().back().event, std::string(label) + "://opened");
        EXPECT_EQ(fake::shell::events().back().target, label);
        ASSERT_TRUE(fake::tray::select("brumeta-tray", id));
        EXPECT_FALSE(fake::shell::windows()[label].visible) << id;
        enable(module, false);
    }
}

TEST_F(TrayMenuTest, TheTitleAndTheGreyedOrUnknownItemsDoNothing) {
    enable("pomodoro_timer");
    EXPECT_FALSE(fake::tray::select("brumeta-tray", "noop:pomodoro_timer"))
        << "greyed items cannot be chosen";
    for (const char* id : {"title", "noop:shelf", "noop:pomodoro_timer", "open:window_manager",
                           "open:pomodoro_timer", "open:unknown", "open:", "Quit", ""}) {
        tray::handle_menu_event(id);
    }
    EXPECT_TRUE(fake::shell::window_log().empty());
    EXPECT_EQ(fake::shell::exit_status(), std::nullopt);
}

} // namespace
} // namespace brumeta
