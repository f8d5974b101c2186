#include "windows/click_outside.hpp"

#include <gtest/gtest.h>

#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using platform::Point;
using platform::Rect;

class ClickOutsideTest : public test::AppTest {
  protected:
    static constexpr double display_height = 900;

    static void click_at(double x, double y) { fake::click_outside::click({x, y}); }
    static bool visible(const std::string& label) { return fake::shell::windows()[label].visible; }
    static void show(const std::string& label, Rect frame_points) {
        platform::shell::show(label);
        fake::shell::set_frame(label, frame_points);
    }
};

TEST_F(ClickOutsideTest, OnADisplayWithScaleTwoTheFrameIsMeasuredInPoints) {
    fake::shell::set_display(1440, display_height, 2);
    show("launcher", {400, 240, 640, 420}); // in pixels: 800, 480, 1280 x 840

    click_at(500, 300); // inside the frame
    EXPECT_TRUE(visible("launcher"));
    click_at(1100, 700); // inside the pixel rectangle only
    EXPECT_FALSE(visible("launcher"));
}

TEST_F(ClickOutsideTest, TheEdgesBelongToTheFrame) {
    const Rect frame{100, 200, 300, 150};
    struct Case {
        Point at;
        bool stays;
    };
    const Case cases[] = {
        {{100, 200}, true},
        {{400, 350}, true},
        {{100, 350}, true},
        {{400, 200}, true},
        {{250, 275}, true},
        {{99.5, 275}, false},
        {{400.5, 275}, false},
        {{250, 199.5}, false},
        {{250, 350.5}, false},
        // Where the frame would be if the origin were taken at the bottom-left.
        {{250, display_height - 275}, false},
    };
    for (const auto& c : cases) {
        show("clipboard", frame);
        click_at(c.at.x, c.at.y);
        EXPECT_EQ(visible("clipboard"), c.stays) << c.at.x << "," << c.at.y;
    }
}

TEST_F(ClickOutsideTest, EveryVisiblePanelButTheShelfIsHiddenByAClickElsewhere) {
    for (const auto& label :
         {"launcher", "clipboard", "quick_task", "emoji", "scratchpad", "shelf", "settings"}) {
        show(label, {0, 0, 200, 200});
    }
    show("emoji", {600, 100, 200, 200});
    click_at(700, 200); // inside the emoji panel only
    for (const auto& [label, state] : fake::shell::windows()) {
        const bool stays = label == "shelf" || label == "settings" || label == "emoji";
        EXPECT_EQ(state.visible, stays) << label;
    }
}

TEST_F(ClickOutsideTest, AClickWithNoPanelVisibleChangesNothing) {
    click_at(10, 10);
    EXPECT_TRUE(fake::shell::window_log().empty());
}

} // namespace
} // namespace brumeta
