// Other applications' windows on GNOME, through brumeta's shell extension. A window is named by
// the shell's own window id (never reused while the shell runs); its application is its window
// class (a Wayland window's app_id). Frames are the outer frames in logical coordinates. A snap
// fills the work area of the focused window's monitor (the monitor less the top bar).
//
// The shell asks a Wayland window to take its new size and the window answers in its own time:
// after a move we read back until the frames are there (or a short while passed), and ask once
// more for the windows that did not arrive.
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/linux/desktop_backend.hpp"
#include "platform/linux/gnome_shell_extension.hpp"
#include "platform/linux/listed_windows.hpp"

namespace brumeta::platform {
namespace {

namespace ax = accessibility;
namespace ext = linux_desktop::gnome_extension;
namespace listed = linux_desktop::listed_windows;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr auto settle_timeout = std::chrono::milliseconds(500);
constexpr auto poll_interval = std::chrono::milliseconds(5);

listed::List all_windows() {
    listed::List out;
    const auto text = ext::windows_json();
    if (!text) {
        return out;
    }
    const auto windows = json::parse(*text, nullptr, false);
    if (!windows.is_array()) {
        return out;
    }
    for (const auto& w : windows) {
        if (!w.is_object() || !w.contains("id") || !w["id"].is_string() || w.value("minimized", false)) {
            continue;
        }
        listed::ListedWindow k;
        try {
            k.window = {std::stoull(w["id"].get<std::string>())};
        } catch (const std::exception&) {
            continue;
        }
        if (const auto pid = w.value("pid", std::int64_t{0}); pid > 0) {
            k.pid = static_cast<std::int32_t>(pid);
        }
        k.app_id = w.value("app", std::string{});
        k.title = w.value("title", std::string{});
        k.frame = {w.value("x", 0.0), w.value("y", 0.0), w.value("width", 0.0), w.value("height", 0.0)};
        k.focused = w.value("focused", false);
        out.push_back(std::move(k));
    }
    return out;
}

bool trusted() {
    return ext::offered();
}

std::string focused_id() {
    const auto window = listed::focused(all_windows());
    return window ? std::to_string(window->id) : std::string{};
}

Rect work_area() {
    return ext::work_area(focused_id()).value_or(Rect{});
}

Rect screen_bounds() {
    return ext::display_bounds().value_or(Rect{});
}

std::optional<ax::Window> focused_window() {
    return listed::focused(all_windows());
}

std::vector<ax::Window> windows_of_pid(std::int32_t pid) {
    return listed::of_pid(all_windows(), pid);
}

std::vector<ax::Window> windows_of_same_app(ax::Window window) {
    return listed::of_same_app(all_windows(), window);
}

std::vector<ax::Description> describe(const std::vector<ax::Window>& windows) {
    return listed::describe(all_windows(), windows);
}

std::optional<Rect> frame(ax::Window window) {
    return describe({window}).at(0).frame;
}

std::optional<std::string> title(ax::Window window) {
    return describe({window}).at(0).title;
}

// Whole pixels, edges rounded rather than sizes, so that neighbouring snaps (thirds) meet.
Rect whole_pixels(const Rect& r) {
    const double left = std::round(r.x);
    const double top = std::round(r.y);
    return {left, top, std::round(r.x + r.width) - left, std::round(r.y + r.height) - top};
}

void set_frames(const std::vector<ax::FrameChange>& changes) {
    // A window named twice ends where the last change puts it.
    std::vector<std::pair<ax::Window, Rect>> wanted;
    for (const auto& c : changes) {
        std::erase_if(wanted, [&](const auto& w) { return w.first == c.window; });
        wanted.emplace_back(c.window, whole_pixels(c.frame));
    }
    auto all = all_windows();
    // A window that is gone is left alone, and so is one already there.
    const auto pending = [&] {
        json out = json::array();
        for (const auto& [window, rect] : wanted) {
            const auto* w = listed::find(all, window);
            if (w != nullptr && w->frame != rect && rect.width > 0 && rect.height > 0) {
                out.push_back({{"id", std::to_string(window.id)},
                               {"x", static_cast<int>(rect.x)},
                               {"y", static_cast<int>(rect.y)},
                               {"width", static_cast<int>(rect.width)},
                               {"height", static_cast<int>(rect.height)}});
            }
        }
        return out;
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto moves = pending();
        if (moves.empty()) {
            return;
        }
        ext::set_frames_json(moves.dump(-1, ' ', true));
        const auto deadline = Clock::now() + settle_timeout;
        do {
            std::this_thread::sleep_for(poll_interval);
            all = all_windows();
        } while (!pending().empty() && Clock::now() < deadline);
    }
}

void raise_and_focus(ax::Window window) {
    ext::activate(std::to_string(window.id));
}

std::optional<std::int32_t> pid_of(ax::Window window) {
    return listed::pid_of(all_windows(), window);
}

std::vector<ax::RunningApp> running_apps() {
    return listed::running_apps(all_windows(), static_cast<std::int32_t>(::getpid()));
}

} // namespace

const linux_desktop::WindowControlBackend linux_desktop::gnome_extension_window_control = {
    .means = "gnome-shell-extension",
    .available = true,
    .is_trusted = trusted,
    .main_display_bounds = screen_bounds,
    .main_display_work_area = work_area,
    .focused_window = focused_window,
    .windows_of_pid = windows_of_pid,
    .windows_of_same_app = windows_of_same_app,
    .frame = frame,
    .title = title,
    .describe = describe,
    .set_frames = set_frames,
    .raise_and_focus = raise_and_focus,
    .pid_of = pid_of,
    .running_apps = running_apps,
};

} // namespace brumeta::platform
