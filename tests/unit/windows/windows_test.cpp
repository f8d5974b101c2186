#include "windows/windows.hpp"

#include <gtest/gtest.h>

#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using platform::shell::WindowEvent;
using platform::shell::WindowEventAction;
using test::Json;

class WindowsTest : public test::AppTest {
  protected:
    static void show_all() {
        for (const auto& w : windows::table()) {
            platform::shell::show(w.label);
        }
    }
};

TEST_F(WindowsTest, WindowEventsHideOnlyWhereTheRulesSay) {
    struct Case {
        const char* label;
        WindowEvent event;
        WindowEventAction action;
    };
    const Case cases[] = {
        {"settings", WindowEvent::close_requested, WindowEventAction::cancel_close_and_hide},
        {"settings", WindowEvent::focus_lost, WindowEventAction::none},
        {"launcher", WindowEvent::focus_lost, WindowEventAction::hide},
        {"clipboard", WindowEvent::focus_lost, WindowEventAction::hide},
        {"quick_task", WindowEvent::focus_lost, WindowEventAction::hide},
        {"emoji", WindowEvent::focus_lost, WindowEventAction::hide},
        {"scratchpad", WindowEvent::focus_lost, WindowEventAction::hide},
        {"shelf", WindowEvent::focus_lost, WindowEventAction::none},
        {"shelf", WindowEvent::close_requested, WindowEventAction::none},
        {"launcher", WindowEvent::close_requested, WindowEventAction::none},
        {"scratchpad", WindowEvent::close_requested, WindowEventAction::none},
    };
    for (const auto& c : cases) {
        show_all();
        EXPECT_EQ(fake::shell::window_event(c.label, c.event), c.action) << c.label;
        for (const auto& [label, state] : fake::shell::windows()) {
            const bool hidden = label == c.label && c.action != WindowEventAction::none;
            EXPECT_EQ(state.visible, !hidden) << c.label << " event, window " << label;
        }
    }
    EXPECT_EQ(windows::on_window_event("unknown", WindowEvent::focus_lost), WindowEventAction::none);
    EXPECT_EQ(windows::on_window_event("Launcher", WindowEvent::focus_lost), WindowEventAction::none);
}

TEST_F(WindowsTest, TheSettingsWindowIsShownFocusedHiddenOnCloseAndShownAgainWhereItWas) {
    fake::shell::set_frame("settings", {10, 20, 760, 560});
    EXPECT_EQ(call("open_settings"), Json(nullptr));
    EXPECT_TRUE(fake::shell::windows()["settings"].visible);
    EXPECT_TRUE(fake::shell::windows()["settings"].focused);

    fake::shell::window_event("settings", WindowEvent::close_requested);
    EXPECT_FALSE(fake::shell::windows()["settings"].visible);

    ASSERT_TRUE(fake::tray::select("brumeta-tray", "open_settings"));
    EXPECT_TRUE(fake::shell::windows()["settings"].visible);
    EXPECT_EQ(fake::shell::frame("settings"), (platform::Rect{10, 20, 760, 560})) << "not centred again";

    EXPECT_EQ(call("close_settings_window"), Json(nullptr));
    EXPECT_FALSE(fake::shell::windows()["settings"].visible);
    EXPECT_EQ(call("close_settings_window"), Json(nullptr));
    EXPECT_EQ(fake::shell::window_log(),
              (std::vector<std::string>{"show:settings", "focus:settings", "hide:settings", "show:settings",
                                        "focus:settings", "hide:settings", "hide:settings"}));
}

} // namespace
} // namespace brumeta
