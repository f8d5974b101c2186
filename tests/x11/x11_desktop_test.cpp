// brumeta on a desktop as people run it: the window manager in its own default configuration
// (openbox's or xfwm4's, chosen by x11-session) and a desktop panel along the bottom edge.
// The manager keeps some of the window manager module's default hotkeys for itself, and the
// application cycling takes two processes of one program for one application.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "../unit/support/temp_dir.hpp"
#include "app/dispatcher.hpp"
#include "db/connection.hpp"
#include "hotkeys/hotkey_manager.hpp"
#include "modules/registry.hpp"
#include "platform/session.hpp"
#include "window_manager/snap.hpp"
#include "window_manager/windows.hpp"
#include "x11_inspect.hpp"
#include "x11_test_support.hpp"

namespace brumeta {
namespace {

namespace ax = window_manager::windows;
using x11_test::eventually;
using Json = app::Json;

constexpr int dock_height = 40;

// The window manager's own name (as it gives it) and the default hotkeys of the window
// manager module that its default configuration keeps for itself.
const std::map<std::string, std::set<std::string>> kept_by_manager{
    {"Openbox", {"left_half", "right_half", "top_half", "bottom_half"}},
    {"Xfwm4", {"left_half", "right_half", "top_half", "bottom_half", "left_third"}},
};

// A top-level client window with this title.
std::optional<ax::Window> client_titled(const std::string& title) {
    x11_test::Inspector inspect;
    if (const auto w = inspect.client_titled(title)) {
        return ax::Window{static_cast<std::uint64_t>(*w)};
    }
    return std::nullopt;
}

class Desktop : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dock_ = std::make_unique<x11_test::Child>(
            std::vector<std::string>{BRUMETA_WM_TEST_CLIENT, "--dock", std::to_string(dock_height)}, "ready");
        ASSERT_TRUE(dock_->ready());
        x11_test::Inspector inspect;
        // The panel counts once the work area leaves its strip out.
        ASSERT_TRUE(eventually(
            [&] {
                const auto area = ax::main_display_work_area();
                return area.y + area.height <= inspect.screen_height() - dock_height;
            },
            std::chrono::seconds(15)));
        manager_ = platform::session::window_manager_name().value_or("");
        ASSERT_TRUE(kept_by_manager.contains(manager_)) << "window manager '" << manager_ << "'";
    }
    static void TearDownTestSuite() { dock_.reset(); }

    void SetUp() override { ASSERT_TRUE(db::open_and_install(tmp_.path() / "brumeta.sqlite3")); }
    void TearDown() override {
        hotkey_manager::reset_for_tests();
        db::close_for_tests();
    }

    static Json call(const std::string& name) {
        auto answer = app::dispatch(name, Json::object());
        EXPECT_TRUE(answer && *answer) << name;
        return answer && *answer ? **answer : Json();
    }

    test::TempDir tmp_;
    static inline std::unique_ptr<x11_test::Child> dock_;
    static inline std::string manager_;
};

TEST_F(Desktop, HotkeysTheWindowManagerKeepsAreReportedAsTaken) {
    ASSERT_TRUE(modules::set_enabled("window_manager", true));
    modules::sync_modules_with_backend();
    const auto states = call("list_hotkey_states");
    ASSERT_EQ(states.size(), 13U) << states.dump();
    const auto& kept = kept_by_manager.at(manager_);
    for (const auto& s : states) {
        const auto action = s["action"].get<std::string>();
        if (kept.contains(action)) {
            EXPECT_FALSE(s["active"].get<bool>()) << action;
            EXPECT_EQ(s["reason"], "in uso da un'altra applicazione") << action;
        } else {
            EXPECT_TRUE(s["active"].get<bool>()) << action << ": " << s.dump();
        }
    }
    const auto note = call("wm_desktop_keys_note");
    ASSERT_TRUE(note.is_string()) << note.dump();
    EXPECT_EQ(note.get<std::string>().rfind(manager_ + " usa Ctrl+Alt+frecce", 0), 0U) << note.dump();
}

TEST_F(Desktop, CyclingTakesTwoProcessesOfOneProgramForOneApplication) {
    x11_test::Inspector inspect;
    // The second copy sets no _NET_WM_PID, as some programs do not.
    x11_test::Child first({BRUMETA_WM_TEST_CLIENT, "BrumetaTwin", "twin one"}, "ready");
    x11_test::Child second({BRUMETA_WM_TEST_CLIENT, "--no-pid", "BrumetaTwin", "twin two"}, "ready");
    x11_test::Child other({BRUMETA_WM_TEST_CLIENT, "BrumetaOther", "other"}, "ready");
    std::optional<ax::Window> one;
    std::optional<ax::Window> two;
    ASSERT_TRUE(eventually(
        [&] {
            one = client_titled("twin one");
            two = client_titled("twin two");
            return one && two && client_titled("other");
        },
        std::chrono::seconds(15)));
    // Managers focus new windows as they map them: wait for that before giving focus.
    ASSERT_TRUE(eventually([&] { return inspect.active_window() != 0; }));
    ax::raise_and_focus(*one);
    ASSERT_TRUE(eventually([&] { return inspect.active_window() == static_cast<::Window>(one->id); }));
    window_manager::handle_action("cycle_same_app");
    EXPECT_TRUE(eventually([&] { return inspect.active_window() == static_cast<::Window>(two->id); }));
    window_manager::handle_action("cycle_same_app");
    EXPECT_TRUE(eventually([&] { return inspect.active_window() == static_cast<::Window>(one->id); }));
}

TEST_F(Desktop, SnapsFillTheWorkAreaAboveThePanel) {
    x11_test::Inspector inspect;
    x11_test::Child client({BRUMETA_WM_TEST_CLIENT, "BrumetaSnap", "snap"}, "ready");
    std::optional<ax::Window> w;
    ASSERT_TRUE(
        eventually([&] { return (w = client_titled("snap")).has_value(); }, std::chrono::seconds(15)));
    ax::raise_and_focus(*w);
    ASSERT_TRUE(eventually([&] { return inspect.active_window() == static_cast<::Window>(w->id); }));
    window_manager::apply_snap("bottom_half");
    EXPECT_TRUE(eventually([&] {
        const auto f = ax::frame(*w);
        return f && std::lround(f->y + f->height) == inspect.screen_height() - dock_height;
    })) << "the bottom half ends where the panel begins";
}

} // namespace
} // namespace brumeta
