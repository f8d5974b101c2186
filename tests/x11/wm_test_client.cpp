// Another application for the window tests: one X client (one pid, one WM_CLASS) with a
// top-level window per title given. Prints "ready" once every window is mapped, then serves
// events until it is terminated.
// Usage: wm_test_client [--fixed] [--no-pid] [--clicks] [--colour RRGGBB] CLASS TITLE...
//   --fixed: windows that cannot be resized; --no-pid: no _NET_WM_PID, as some programs do;
//   --clicks: prints "click X Y" (root coordinates) for each button press on a window;
//   --colour: the windows' background.
// Usage: wm_test_client --dock HEIGHT   a desktop panel along the bottom edge of the screen
//   holding a strut of HEIGHT pixels, as a taskbar does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

void set(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type, int format, const void* data,
         std::size_t count) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, prop, type, static_cast<std::uint8_t>(format),
                        static_cast<std::uint32_t>(count), data);
}

// A dock window across the bottom of the screen with a strut of `height` pixels.
void map_dock(xcb_connection_t* c, xcb_screen_t* screen, std::uint32_t height) {
    const xcb_window_t w = xcb_generate_id(c);
    const std::uint32_t values[] = {screen->black_pixel};
    const auto top = static_cast<std::int16_t>(screen->height_in_pixels - height);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, top, screen->width_in_pixels,
                      static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, values);
    const xcb_atom_t dock = atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    set(c, w, atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, &dock, 1);
    // left, right, top, bottom, then the start and end of each: the bottom edge, full width.
    const std::uint32_t partial[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, screen->width_in_pixels - 1U};
    set(c, w, atom(c, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, partial, 12);
    set(c, w, atom(c, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, partial, 4);
    const char wm_class[] = "dock\0TestDock\0";
    set(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wm_class, sizeof wm_class - 1);
    xcb_map_window(c, w);
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    bool fixed = false;
    bool with_pid = true;
    bool report_clicks = false;
    std::optional<std::uint32_t> colour;
    std::optional<std::uint32_t> dock_height;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        const std::string flag = argv[first];
        if (flag == "--fixed") {
            fixed = true;
        } else if (flag == "--no-pid") {
            with_pid = false;
        } else if (flag == "--clicks") {
            report_clicks = true;
        } else if (flag == "--colour" && first + 1 < argc) {
            colour = static_cast<std::uint32_t>(std::strtoul(argv[++first], nullptr, 16));
        } else if (flag == "--dock" && first + 1 < argc) {
            dock_height = static_cast<std::uint32_t>(std::strtoul(argv[++first], nullptr, 10));
        } else {
            first = argc;
        }
    }
    if (argc < first + 2 && !dock_height) {
        std::fprintf(stderr, "usage: wm_test_client [--fixed] [--no-pid] [--clicks] [--colour RRGGBB] CLASS "
                             "TITLE... | --dock HEIGHT\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (dock_height) {
        map_dock(c, screen, *dock_height);
        xcb_flush(c);
        std::printf("ready\n");
        std::fflush(stdout);
        while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
            std::free(e);
        }
        return 0;
    }
    const std::string cls = argv[first];
    std::string wm_class = "client";
    wm_class.push_back('\0');
    wm_class += cls;
    wm_class.push_back('\0');
    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
    const xcb_atom_t net_wm_pid = atom(c, "_NET_WM_PID");
    const xcb_atom_t net_wm_name = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    for (int i = first + 1; i < argc; ++i) {
        const xcb_window_t w = xcb_generate_id(c);
        // On a 24-bit TrueColor screen a pixel value is its RGB.
        const std::uint32_t values[] = {colour.value_or(screen->white_pixel),
                                        report_clicks ? std::uint32_t{XCB_EVENT_MASK_BUTTON_PRESS} : 0U};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, static_cast<std::int16_t>(40 * i),
                          static_cast<std::int16_t>(30 * i), 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        if (with_pid) {
            set(c, w, net_wm_pid, XCB_ATOM_CARDINAL, 32, &pid, 1);
        }
        set(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wm_class.data(), wm_class.size());
        // WM_HINTS with InputHint: takes the focus (xfwm4 gives none to a window without hints).
        const std::uint32_t wm_hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
        set(c, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, wm_hints, 9);
        set(c, w, net_wm_name, utf8, 8, argv[i], std::strlen(argv[i]));
        set(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, argv[i], std::strlen(argv[i]));
        if (fixed) {
            // WM_NORMAL_HINTS: flags PMinSize|PMaxSize, minimum and maximum 300 x 200.
            std::uint32_t hints[18] = {};
            hints[0] = (1U << 4U) | (1U << 5U);
            hints[5] = 300;
            hints[6] = 200;
            hints[7] = 300;
            hints[8] = 200;
            set(c, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, hints, 18);
        }
        xcb_map_window(c, w);
    }
    xcb_flush(c);
    std::printf("ready\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        if ((e->response_type & 0x7FU) == XCB_BUTTON_PRESS) {
            const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(e);
            std::printf("click %d %d\n", press->root_x, press->root_y);
            std::fflush(stdout);
        }
        std::free(e);
    }
    return 0;
}
