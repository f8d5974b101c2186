// Another application for the window tests: one X client (one pid, one WM_CLASS) with a
// top-level window per title given. Prints "ready" once every window is mapped, then serves
// events until it is terminated.
// Usage: wm_test_client [--fixed] CLASS TITLE...   ("--fixed": windows that cannot be resized)
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    bool fixed = false;
    if (argc > 1 && std::strcmp(argv[1], "--fixed") == 0) {
        fixed = true;
        first = 2;
    }
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: wm_test_client [--fixed] CLASS TITLE...\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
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
        const std::uint32_t values[] = {screen->white_pixel};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, static_cast<std::int16_t>(40 * i),
                          static_cast<std::int16_t>(30 * i), 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL, values);
        set(c, w, net_wm_pid, XCB_ATOM_CARDINAL, 32, &pid, 1);
        set(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wm_class.data(), wm_class.size());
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
        std::free(e);
    }
    return 0;
}
