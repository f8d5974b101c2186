// Other applications' windows under openbox: the window operations, every snap action, same-app
// cycling, saved layouts and the window manager's hotkeys, against real X clients.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "../unit/support/temp_dir.hpp"
#include "db/connection.hpp"
#include "hotkeys/hotkey_manager.hpp"
#include "pixel_frame.hpp"
#include "window_manager/actions.hpp"
#include "window_manager/geometry.hpp"
#include "window_manager/layouts.hpp"
#include "window_manager/module.hpp"
#include "window_manager/snap.hpp"
#include "window_manager/windows.hpp"
#include "x11_inspect.hpp"
#include "x11_test_support.hpp"

namespace brumeta {
namespace {

namespace ax = window_manager::windows;
using platform::Rect;
using x11_test::eventually;

using Pixels = test_common::PixelFrame;

// What a snap to `r` should give on X: edges rounded to pixels.
Pixels rounded(const Rect& r) {
    const long x = std::lround(r.x);
    const long y = std::lround(r.y);
    return {x, y, std::lround(r.x + r.width) - x, std::lround(r.y + r.height) - y};
}

// The outer frame as another client sees it: client geometry plus openbox's decorations.
Pixels outer_frame(x11_test::Inspector& inspect, ax::Window w) {
    const auto g = inspect.geometry(static_cast<::Window>(w.id));
    const auto e = inspect.frame_extents(static_cast<::Window>(w.id));
    if (e.size() < 4) {
        return {g.x, g.y, g.width, g.height};
    }
    return {g.x - e[0], g.y - e[2], g.width + e[0] + e[1], g.height + e[2] + e[3]};
}

// A running test client: its pid (found by its unique class) and its windows.
class Client {
  public:
    Client(const std::string& cls, const std::vector<std::string>& titles, bool fixed = false) {
        std::vector<std::string> argv{BRUMETA_WM_TEST_CLIENT};
        if (fixed) {
            argv.emplace_back("--fixed");
        }
        argv.push_back(cls);
        argv.insert(argv.end(), titles.begin(), titles.end());
        child_ = std::make_unique<x11_test::Child>(argv, "ready");
        EXPECT_TRUE(eventually(
            [&] {
                for (const auto& app : ax::running_apps()) {
                    if (app.app_id == cls && ax::windows_of_pid(app.pid).size() == titles.size()) {
                        pid_ = app.pid;
                        return true;
                    }
                }
                return false;
            },
            std::chrono::seconds(15)))
            << cls << ": a busy machine may still be starting the window manager";
        // openbox focuses each new window as it maps it; wait for the last one, so that focus
        // given by a test is not taken back by a late arrival.
        x11_test::Inspector inspect;
        const auto all = windows();
        EXPECT_TRUE(!all.empty() && eventually([&] {
            return inspect.active_window() == static_cast<::Window>(all.back().id);
        })) << cls;
    }
    std::int32_t pid() const { return pid_; }
    std::vector<ax::Window> windows() const { return ax::windows_of_pid(pid_); }
    ax::Window window(std::size_t i) const { return windows().at(i); }
    void quit() { child_.reset(); }

  private:
    std::unique_ptr<x11_test::Child> child_;
    std::int32_t pid_ = 0;
};

void activate(x11_test::Inspector& inspect, ax::Window w) {
    ax::raise_and_focus(w);
    ASSERT_TRUE(eventually([&] { return inspect.active_window() == static_cast<::Window>(w.id); }));
}

// Asks the window manager to maximize `w`, as a user's double click on the title would. A
// window that was mapped a moment ago may not take the request yet: ask until it does.
void maximize(x11_test::Inspector& inspect, ax::Window w) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    auto atom = [&](const char* name) {
        auto* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const auto a = reply->atom;
        std::free(reply);
        return a;
    };
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = static_cast<xcb_window_t>(w.id);
    ev.type = atom("_NET_WM_STATE");
    ev.data.data32[0] = 1;
    ev.data.data32[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    ev.data.data32[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    ev.data.data32[3] = 2;
    const auto maximized = [&] {
        const auto s = inspect.states(static_cast<::Window>(w.id));
        return std::ranges::find(s, "_NET_WM_STATE_MAXIMIZED_HORZ") != s.end();
    };
    bool done = false;
    for (int attempt = 0; attempt < 10 && !done; ++attempt) {
        xcb_send_event(c, 0, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(c);
        done = eventually(maximized, std::chrono::milliseconds(500));
    }
    xcb_disconnect(c);
    ASSERT_TRUE(done);
}

TEST(X11Windows, OperationsReadClientsAsTheWindowManagerShowsThem) {
    x11_test::Inspector inspect;
    Client alpha("BrumetaAlpha", {"uno", "Zweites Fenster ä"});
    const auto windows = alpha.windows();
    ASSERT_EQ(windows.size(), 2U);
    EXPECT_EQ(ax::title(windows[0]), "uno");
    EXPECT_EQ(ax::title(windows[1]), "Zweites Fenster ä");
    EXPECT_EQ(ax::pid_of(windows[1]), alpha.pid());
    const auto frame = ax::frame(windows[0]);
    ASSERT_TRUE(frame);
    EXPECT_EQ(rounded(*frame), outer_frame(inspect, windows[0])) << "decorations included";
    EXPECT_GT(inspect.frame_extents(static_cast<::Window>(windows[0].id)).at(2), 0)
        << "openbox draws a title bar";

    activate(inspect, windows[1]);
    EXPECT_EQ(ax::focused_window(), windows[1]);
    EXPECT_TRUE(ax::windows_of_pid(0x7ffffff0).empty());
    EXPECT_EQ(ax::title(ax::Window{0x7ffffff0}), std::nullopt);
    EXPECT_EQ(ax::frame(ax::Window{0x7ffffff0}), std::nullopt);
}

TEST(X11Windows, EveryActionMovesTheActiveWindowToItsOuterFrame) {
    x11_test::Inspector inspect;
    Client beta("BrumetaBeta", {"snap"});
    const auto w = beta.window(0);
    activate(inspect, w);
    maximize(inspect, w);
    const Rect area = ax::main_display_work_area();
    EXPECT_EQ(area, (Rect{0, 0, 1280, 800})) << "no panels: the whole monitor";
    for (const auto action : window_manager::actions) {
        const auto target = window_manager::snap_rect(action, area);
        if (!target) {
            continue;
        }
        window_manager::handle_action(action);
        EXPECT_EQ(outer_frame(inspect, w), rounded(*target)) << action;
    }
    const auto states = inspect.states(static_cast<::Window>(w.id));
    EXPECT_EQ(std::ranges::find(states, "_NET_WM_STATE_MAXIMIZED_HORZ"), states.end())
        << "left the maximized state";
}

TEST(X11Windows, CyclingRaisesAndFocusesTheNextWindowOfTheSameClient) {
    x11_test::Inspector inspect;
    Client gamma("BrumetaGamma", {"a", "b", "c"});
    Client other("BrumetaDelta", {"d"});
    const auto windows = gamma.windows();
    activate(inspect, windows[0]);
    for (const std::size_t next : {1, 2, 0}) {
        window_manager::handle_action("cycle_same_app");
        EXPECT_EQ(inspect.active_window(), static_cast<::Window>(windows[next].id)) << next;
    }
    activate(inspect, other.window(0));
    window_manager::handle_action("cycle_same_app");
    EXPECT_EQ(inspect.active_window(), static_cast<::Window>(other.window(0).id)) << "alone: stays";
}

class X11Layouts : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(db::open_and_install(tmp_.path() / "brumeta.db")); }
    void TearDown() override { db::close_for_tests(); }
    test::TempDir tmp_;
};

TEST_F(X11Layouts, SavedFramesOfTwoClientsAreRestored) {
    x11_test::Inspector inspect;
    Client eps("BrumetaEps", {"uno", "due"});
    Client zeta("BrumetaZeta", {"tre"});
    const std::array<Rect, 3> saved{Rect{10, 10, 400, 300}, Rect{500, 60, 300, 500},
                                    Rect{200, 400, 640, 380}};
    const std::array<ax::Window, 3> windows{eps.window(0), eps.window(1), zeta.window(0)};
    for (std::size_t i = 0; i < 3; ++i) {
        ax::set_frame(windows[i], saved[i]);
    }
    ASSERT_TRUE(window_manager::layouts::save("x11"));
    const auto id = window_manager::layouts::list()->at(0).id;
    for (const auto& w : windows) {
        ax::set_frame(w, {700, 300, 320, 240});
    }
    ASSERT_TRUE(window_manager::layouts::apply(id));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(outer_frame(inspect, windows[i]), rounded(saved[i])) << i;
    }

    // Zeta quit: its entry is skipped, the others are still restored.
    zeta.quit();
    ax::set_frame(windows[0], {700, 300, 320, 240});
    EXPECT_TRUE(window_manager::layouts::apply(id));
    EXPECT_EQ(outer_frame(inspect, windows[0]), rounded(saved[0]));
}

TEST(X11Windows, SideBySideMovesReachEveryWindowAndTheLastChangeOfOneWindowWins) {
    x11_test::Inspector inspect;
    Client theta("BrumetaTheta", {"uno", "due", "tre"});
    Client gone("BrumetaIota", {"via"});
    const auto windows = theta.windows();
    const auto vanished = gone.window(0);
    gone.quit();
    maximize(inspect, windows[2]);
    const std::vector<ax::FrameChange> changes{{windows[0], {10, 10, 400, 300}},
                                               {windows[1], {900, 20, 300, 300}},
                                               {vanished, {0, 0, 200, 200}},
                                               {windows[2], {200, 400, 640, 380}},
                                               {windows[1], {500, 60, 300, 500}}};
    ax::set_frames(changes);
    EXPECT_EQ(outer_frame(inspect, windows[0]), rounded(changes[0].frame));
    EXPECT_EQ(outer_frame(inspect, windows[1]), rounded(changes[4].frame)) << "named twice: the last change";
    EXPECT_EQ(outer_frame(inspect, windows[2]), rounded(changes[3].frame)) << "left the maximized state";
}

TEST(X11Windows, ARefusedResizeOrAVanishedWindowEndsQuietly) {
    x11_test::Inspector inspect;
    Client fixed("BrumetaFixed", {"fisso"}, true);
    const auto w = fixed.window(0);
    const auto before = outer_frame(inspect, w);
    ax::set_frame(w, {100, 100, 900, 700});
    const auto after = outer_frame(inspect, w);
    EXPECT_EQ((Pixels{after.x, after.y, 0, 0}), (Pixels{100, 100, 0, 0})) << "moved";
    EXPECT_EQ((Pixels{0, 0, after.w, after.h}), (Pixels{0, 0, before.w, before.h}))
        << "size kept by the window manager";

    fixed.quit();
    ASSERT_TRUE(eventually([&] { return !ax::frame(w); }));
    ax::set_frame(w, {0, 0, 100, 100});
    ax::raise_and_focus(w);
    EXPECT_EQ(ax::title(w), std::nullopt);
}

TEST_F(X11Layouts, TheWindowManagersHotkeysDriveTheActions) {
    x11_test::Inspector inspect;
    Client eta("BrumetaEta", {"uno", "due"});
    // xdotool's first use in a session may change the key mapping, which makes the listener
    // grab everything again; let that happen before the combinations are registered.
    x11_test::press_keys("shift");
    activate(inspect, eta.window(0));
    window_manager::sync(true);
    const Rect area = ax::main_display_work_area();
    x11_test::press_keys("ctrl+alt+Left");
    EXPECT_TRUE(eventually([&] {
        return outer_frame(inspect, eta.window(0)) == rounded(*window_manager::snap_rect("left_half", area));
    })) << "first "
        << outer_frame(inspect, eta.window(0)) << " second " << outer_frame(inspect, eta.window(1))
        << " active " << inspect.active_window() << " first id " << eta.window(0).id;
    x11_test::press_keys("ctrl+alt+k");
    EXPECT_TRUE(eventually([&] {
        return outer_frame(inspect, eta.window(0)) ==
               rounded(*window_manager::snap_rect("bottom_right", area));
    }));
    x11_test::press_keys("ctrl+alt+grave");
    EXPECT_TRUE(
        eventually([&] { return inspect.active_window() == static_cast<::Window>(eta.window(1).id); }));
    window_manager::sync(false);
    hotkey_manager::reset_for_tests();
}

} // namespace
} // namespace brumeta
