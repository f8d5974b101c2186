// A transparent panel shows only its rounded surface and lets the clicks beside it through to
// the window beneath: with no compositor (openbox) and with one (xfwm4's own), as x11-session
// chooses. Looked at as a user would: the pixels on screen and where a click lands.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/linux/shell/page_script.hpp"
#include "platform/shell.hpp"
#include "shell_host.hpp"
#include "window_manager/windows.hpp"
#include "x11_test_support.hpp"

#include "x11_inspect.hpp" // after the JSON headers: Xlib defines macros such as None

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace brumeta::platform {
namespace {

using namespace std::chrono_literals;
using x11_test::eventually;

constexpr unsigned long behind_colour = 0xd02090;

// One pixel of the screen as the user sees it (RGB).
unsigned long screen_pixel(int x, int y) {
    Display* d = XOpenDisplay(nullptr);
    unsigned long out = 0;
    if (XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap)) {
        out = XGetPixel(image, 0, 0) & 0xffffffUL;
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    return out;
}

// Whether the window takes pointer input at (x, y), relative to its top-left corner, as the X
// server decides it: inside one of the rectangles of its input shape.
bool takes_input_at(::Window w, int x, int y) {
    Display* d = XOpenDisplay(nullptr);
    int count = 0;
    int ordering = 0;
    XRectangle* rects = XShapeGetRectangles(d, w, ShapeInput, &count, &ordering);
    bool inside = false;
    for (int i = 0; i < count; ++i) {
        inside = inside || (x >= rects[i].x && x < rects[i].x + rects[i].width && y >= rects[i].y &&
                            y < rects[i].y + rects[i].height);
    }
    if (rects != nullptr) {
        XFree(rects);
    }
    XCloseDisplay(d);
    return inside;
}

struct SurfaceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where the launcher's page draws its surface, in root coordinates.
std::optional<SurfaceRect> launcher_surface() {
    const auto answer = linux_desktop::evaluate_in_page(
        "launcher",
        "const el = document.querySelector('.launcher-surface');"
        "if (!el) return null;"
        "const r = el.getBoundingClientRect();"
        "return [Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)];");
    const auto where = shell::outer_position("launcher");
    if (!answer || !where || *answer == "null") {
        return std::nullopt;
    }
    SurfaceRect r;
    if (std::sscanf(answer->c_str(), "[%d,%d,%d,%d]", &r.x, &r.y, &r.width, &r.height) != 4) {
        return std::nullopt;
    }
    r.x += static_cast<int>(where->x);
    r.y += static_cast<int>(where->y);
    return r;
}

TEST(PanelShape, BesideTheSurfaceTheWindowBeneathShowsAndTakesTheClick) {
    x11_test::Inspector x;
    x11_test::Child behind(
        {BRUMETA_WM_TEST_CLIENT, "--clicks", "--colour", "d02090", "BrumetaBehind", "behind"}, "ready");
    ASSERT_TRUE(behind.ready());
    // The window beneath covers the whole work area.
    std::optional<::Window> beneath;
    // Waits are long: a loaded machine is slow to map, move and paint, and each wait ends as
    // soon as its fact holds.
    ASSERT_TRUE(eventually([&] { return (beneath = x.client_titled("behind")).has_value(); }, 30s));
    const auto area = window_manager::windows::main_display_work_area();
    const auto moved = window_manager::windows::set_frame({static_cast<std::uint64_t>(*beneath)}, area);
    ASSERT_TRUE(moved.has_value()) << moved.error();
    const auto covers = [&](int px, int py) {
        const auto g = x.geometry(*beneath);
        return px >= g.x && px < g.x + g.width && py >= g.y && py < g.y + g.height;
    };

    ASSERT_TRUE(x11_test::show_and_load("launcher")) << "the launcher's page did not load";
    const auto window = x.by_role("launcher");
    ASSERT_TRUE(window && eventually([&] { return x.viewable(*window); }, 30s))
        << "the launcher is not shown";
    std::optional<SurfaceRect> s;
    ASSERT_TRUE(eventually([&] { return (s = launcher_surface()).has_value() && s->height > 0; }, 30s))
        << "the page reported no surface";
    const auto frame = x.geometry(*window);
    ASSERT_LT(s->y + s->height + 20, frame.y + frame.height) << "room below the surface inside the window";

    const int mid_x = s->x + (s->width / 2);
    const int below_y = s->y + s->height + 12;
    const int beside_x = s->x - 8; // in the window's side margin
    const int mid_y = s->y + (s->height / 2);
    ASSERT_TRUE(eventually([&] { return covers(mid_x, below_y) && covers(beside_x, mid_y); }, 30s))
        << "the window beneath was not moved under the panel";
    // The window takes the shape the page reported: clicks at the surface only.
    EXPECT_TRUE(eventually(
        [&] {
            return takes_input_at(*window, mid_x - frame.x, mid_y - frame.y) &&
                   !takes_input_at(*window, mid_x - frame.x, below_y - frame.y) &&
                   !takes_input_at(*window, beside_x - frame.x, mid_y - frame.y);
        },
        30s))
        << "the window's input shape is not the surface";
    // Drawn once the page has painted its surface over the background.
    EXPECT_TRUE(eventually([&] { return screen_pixel(mid_x, mid_y) != behind_colour; }, 30s))
        << "the surface was not painted";
    EXPECT_TRUE(eventually(
        [&] {
            return screen_pixel(mid_x, below_y) == behind_colour &&
                   screen_pixel(beside_x, mid_y) == behind_colour;
        },
        30s))
        << std::hex << "beside the surface the window beneath does not show: below "
        << screen_pixel(mid_x, below_y) << " beside " << screen_pixel(beside_x, mid_y);
    const auto picture = std::filesystem::path(BRUMETA_TEST_OUTPUT) /
                         ("panel-shape-" +
                          std::string(std::getenv("BRUMETA_X11_WM") != nullptr ? std::getenv("BRUMETA_X11_WM")
                                                                               : "openbox-test") +
                          ".png");
    std::filesystem::create_directories(picture.parent_path());
    x11_test::run({"import", "-window", "root", picture.string()});

    // A click on the surface stays with the panel; the one just below it reaches the window
    // beneath, and is the first click that window sees.
    x11_test::run({"xdotool", "mousemove", std::to_string(mid_x), std::to_string(mid_y), "click", "1"});
    x11_test::run({"xdotool", "mousemove", std::to_string(mid_x), std::to_string(below_y), "click", "1"});
    const auto click = behind.line_starting("click ", 30s);
    ASSERT_TRUE(click.has_value()) << "the window beneath saw no click";
    EXPECT_EQ(*click, "click " + std::to_string(mid_x) + " " + std::to_string(below_y));
    shell::hide("launcher");
}

} // namespace
} // namespace brumeta::platform
