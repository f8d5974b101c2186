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

MenuItem item(const std::string& id, const std::string& label, bool enabled,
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
    std::vector<MenuItem> lines;
    for (const modules::Module* module : modules::table()) {
        const std::string id(module->id);
        const std::string name(module->display_name);
        lines.push_back(item("noop:" + id, "\u25CB " + name + " (disattivato)", false));
    }
    const Menu expected = around(lines);
    EXPECT_EQ(tray_menu(), expected);
    EXPECT_EQ(tray::build_menu(), expected);
    EXPECT_EQ(expected[2], item("noop:window_manager", "\u25CB Window Manager (disattivato)", false));
}

TEST_F(TrayMenuTest, ModulesThatAreOnOfferTheirPanelWithItsHotkeyOrShowABlackCircle) {
    for (const modules::Module* module : modules::table()) {
        enable(std::string(module->id));
    }
    const Menu menu = tray_menu();
    ASSERT_EQ(menu.size(), modules::table().size() + 6);
    std::size_t at = 2;
    for (const modules::Module* module : modules::table()) {
        const std::string id(module->id);
        const std::string name(module->display_name);
        if (module->panel) {
            EXPECT_EQ(menu[at], item("open:" + id, "Apri " + name, true, menu[at].accelerator)) << id;
            EXPECT_TRUE(menu[at].accelerator) << id << ": every panel's hotkey is shown";
        } else {
            EXPECT_EQ(menu[at], item("noop:" + id, "\u25CF " + name, false)) << id;
        }
        ++at;
    }
    EXPECT_EQ(around({}).back(), menu.back());
    EXPECT_EQ(menu[3], item("open:launcher", "Apri Launcher", true, "cmd+Space"));
    EXPECT_EQ(menu[4], item("open:clipboard_manager", "Apri Clipboard Manager", true, "ctrl+alt+KeyV"));
    EXPECT_EQ(menu[6], item("open:shelf", "Apri Shelf", true, "ctrl+alt+KeyS"));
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

TEST_F(TrayMenuTest, DisplayNamesOfEveryModuleAndOfAnythingElse) {
    for (const modules::Module* module : modules::table()) {
        EXPECT_EQ(tray::display_name(std::string(module->id)), module->display_name);
    }
    EXPECT_EQ(tray::display_name("emoji_picker"), "Emoji & Simboli");
    for (const char* other : {"Shelf", "", "clipboard"}) {
        EXPECT_EQ(tray::display_name(other), "Modulo") << other;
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
    for (const modules::Module* row : modules::table()) {
        if (!row->panel) {
            continue;
        }
        const std::string module(row->id);
        const std::string& label = row->panel->label;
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
