// Accessibility on X11: trusted when the server offers XTEST and RECORD; the main display is
// the RandR primary monitor (the first one when none is primary).
#include <gtest/gtest.h>

#include "platform/accessibility.hpp"
#include "x11_test_support.hpp"

namespace brumeta::platform {
namespace {

TEST(X11Display, XvfbOffersWhatTheWindowManagerAndKeysNeed) {
    EXPECT_TRUE(accessibility::is_trusted());
}

TEST(X11Display, MainDisplayIsAMonitorNotTheWholeScreen) {
    EXPECT_EQ(accessibility::main_display_bounds(), (Rect{0, 0, 1280, 800}));

    // Two monitors side by side on the one screen. Xvfb marks neither as primary, so the
    // first one listed is the main display.
    ASSERT_EQ(x11_test::run({"xrandr", "--setmonitor", "right", "640/0x800/0+640+0", "screen"}), 0);
    ASSERT_EQ(x11_test::run({"xrandr", "--setmonitor", "left", "640/0x800/0+0+0", "none"}), 0);
    const std::string listed = x11_test::output_of({"xrandr", "--listmonitors"});
    const bool right_first = listed.find(" 0: right") != std::string::npos;
    EXPECT_EQ(accessibility::main_display_bounds(),
              right_first ? (Rect{640, 0, 640, 800}) : (Rect{0, 0, 640, 800}))
        << listed;

    x11_test::run({"xrandr", "--delmonitor", "left"});
    x11_test::run({"xrandr", "--delmonitor", "right"});
}

} // namespace
} // namespace brumeta::platform
