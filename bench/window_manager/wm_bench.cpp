// Window manager timings on a real X server with openbox (run inside tests/x11/x11-session):
//  - a hotkey press until the focused window stands at its new frame, against a bare
//    _NET_MOVERESIZE_WINDOW round trip by the same client connection (median and worst of 50);
//  - saving and applying a layout of 50 windows across 10 applications.
// Usage: wm_bench CLIENT_PROGRAM
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "db/connection.hpp"
#include "hotkeys/hotkey_manager.hpp"
#include "window_manager/geometry.hpp"
#include "window_manager/layouts.hpp"
#include "window_manager/module.hpp"
#include "window_manager/windows.hpp"

namespace {

using namespace brumeta;
namespace ax = window_manager::windows;
using Clock = std::chrono::steady_clock;

std::vector<pid_t> children;

pid_t spawn_client(const char* program, const std::string& cls, int windows) {
    std::vector<std::string> args{program, cls};
    for (int i = 0; i < windows; ++i) {
        args.push_back(cls + " " + std::to_string(i));
    }
    std::fflush(stdout); // or the child's copy of the buffer is written again
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        // The client's "ready" line is not needed here: the windows are waited for below.
        std::freopen("/dev/null", "w", stdout);
        ::execv(program, argv.data());
        std::_Exit(127);
    }
    children.push_back(pid);
    return pid;
}

void wait_windows(pid_t pid, std::size_t count) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (ax::windows_of_pid(pid).size() < count) {
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "windows of %d did not appear\n", pid);
            std::exit(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

struct Outer {
    int x, y, w, h;
    bool operator==(const Outer&) const = default;
};

// The client window's outer frame, read by a connection of the bench's own.
Outer outer(Display* d, ::Window w) {
    ::Window child = 0;
    int x = 0;
    int y = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    XWindowAttributes a{};
    XGetWindowAttributes(d, w, &a);
    Atom type = 0;
    int format = 0;
    unsigned long n = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    long e[4] = {0, 0, 0, 0};
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type,
                           &format, &n, &left, &data) == Success &&
        data != nullptr && n == 4) {
        std::memcpy(e, data, sizeof e);
    }
    XFree(data);
    return {x - static_cast<int>(e[0]), y - static_cast<int>(e[2]), a.width + static_cast<int>(e[0] + e[1]),
            a.height + static_cast<int>(e[2] + e[3])};
}

Outer rounded(const platform::Rect& r) {
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
            static_cast<int>(std::lround(r.x + r.width) - std::lround(r.x)),
            static_cast<int>(std::lround(r.y + r.height) - std::lround(r.y))};
}

double wait_frame(Display* d, ::Window w, const Outer& target, Clock::time_point start) {
    while (outer(d, w) != target) {
        if (Clock::now() - start > std::chrono::seconds(2)) {
            return -1;
        }
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char* what, std::vector<double> ms) {
    std::ranges::sort(ms);
    std::printf("%-44s median %7.3f ms  worst %7.3f ms  (n=%zu)\n", what, ms[ms.size() / 2], ms.back(),
                ms.size());
}

// The bare round trip: one _NET_MOVERESIZE_WINDOW from a minimal client, until the frame is there.
std::vector<double> bare_moves(Display* d, ::Window w, const Outer frames[2], const long extents[4]) {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        const Outer& f = frames[i % 2];
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = XInternAtom(d, "_NET_MOVERESIZE_WINDOW", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = 1 | (0xF << 8) | (2 << 12);
        ev.xclient.data.l[1] = f.x;
        ev.xclient.data.l[2] = f.y;
        ev.xclient.data.l[3] = f.w - extents[0] - extents[1];
        ev.xclient.data.l[4] = f.h - extents[2] - extents[3];
        const auto start = Clock::now();
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
        XFlush(d);
        out.push_back(wait_frame(d, w, f, start));
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wm_bench CLIENT_PROGRAM\n");
        return 2;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("wm-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    if (!db::open_and_install(dir / "brumeta.db")) {
        return 1;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        return 1;
    }

    // Snaps.
    const pid_t one = spawn_client(argv[1], "BenchSnap", 1);
    wait_windows(one, 1);
    const auto window = ax::windows_of_pid(one).at(0);
    ax::raise_and_focus(window);
    const auto xw = static_cast<::Window>(window.id);
    const auto area = ax::main_display_work_area();
    const Outer halves[2] = {rounded(*window_manager::snap_rect("left_half", area)),
                             rounded(*window_manager::snap_rect("right_half", area))};
    ax::set_frame(window, *window_manager::snap_rect("right_half", area));
    long extents[4] = {0, 0, 0, 0};
    {
        const Outer o = outer(d, xw);
        XWindowAttributes a{};
        XGetWindowAttributes(d, xw, &a);
        extents[0] = extents[1] = (o.w - a.width) / 2;
        Atom type = 0;
        int format = 0;
        unsigned long n = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, xw, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL,
                           &type, &format, &n, &left, &data);
        if (data != nullptr && n == 4) {
            std::memcpy(extents, data, sizeof extents);
        }
        XFree(data);
    }
    report("bare _NET_MOVERESIZE_WINDOW round trip", bare_moves(d, xw, halves, extents));

    window_manager::sync(true);
    const KeyCode keys[2] = {XKeysymToKeycode(d, XK_Left), XKeysymToKeycode(d, XK_Right)};
    const KeyCode ctrl = XKeysymToKeycode(d, XK_Control_L);
    const KeyCode alt = XKeysymToKeycode(d, XK_Alt_L);
    std::vector<double> presses;
    for (int i = 0; i < 50; ++i) {
        const auto start = Clock::now();
        XTestFakeKeyEvent(d, ctrl, True, 0);
        XTestFakeKeyEvent(d, alt, True, 0);
        XTestFakeKeyEvent(d, keys[i % 2], True, 0);
        XTestFakeKeyEvent(d, keys[i % 2], False, 0);
        XTestFakeKeyEvent(d, alt, False, 0);
        XTestFakeKeyEvent(d, ctrl, False, 0);
        XFlush(d);
        presses.push_back(wait_frame(d, xw, halves[i % 2], start));
    }
    report("hotkey press -> window at its new frame", presses);
    window_manager::sync(false);

    ::kill(one, SIGTERM);
    ::waitpid(one, nullptr, 0);
    children.erase(children.begin());

    // Layouts: 50 windows across 10 applications.
    std::vector<pid_t> apps;
    for (int i = 0; i < 10; ++i) {
        apps.push_back(spawn_client(argv[1], "BenchApp" + std::to_string(i), 5));
    }
    for (const auto pid : apps) {
        wait_windows(pid, 5);
    }
    auto start = Clock::now();
    if (!window_manager::layouts::save("bench")) {
        return 1;
    }
    const double save_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const auto id = window_manager::layouts::list()->at(0).id;
    const auto timed_apply = [&] {
        const auto t0 = Clock::now();
        if (!window_manager::layouts::apply(id)) {
            std::exit(1);
        }
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    const double in_place_ms = timed_apply();
    for (const auto pid : apps) {
        for (const auto& w : ax::windows_of_pid(pid)) {
            ax::set_frame(w, {20, 20, 333, 222});
        }
    }
    const double moved_ms = timed_apply();
    std::printf("layout of 50 windows, 10 applications: save %.1f ms, apply in place %.1f ms, "
                "apply after moving all %.1f ms\n",
                save_ms, in_place_ms, moved_ms);

    for (const auto pid : children) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
