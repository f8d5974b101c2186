// Other applications' windows on Sway, through its IPC. A window is a view of Sway's tree named
// by its con_id; its application is its app_id (the WM_CLASS class for XWayland windows).
// Frames are outer frames, title bar and borders included, in layout coordinates; a snap fills
// the usable area of the focused window's workspace (its output less the bars).
//
// Only a floating container can take any size and place, so a window is made floating before
// it is moved. `resize set` re-centres the container, so it comes first and `move absolute
// position` places the frame's corner after it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/linux/desktop_backend.hpp"
#include "platform/linux/listed_windows.hpp"
#include "platform/linux/sway_ipc.hpp"

namespace brumeta::platform {
namespace {

namespace ax = accessibility;
namespace ipc = linux_desktop::sway_ipc;
namespace listed = linux_desktop::listed_windows;
using Clock = std::chrono::steady_clock;

// How long Sway and the application get to agree on a new size before we look again or give up.
constexpr auto settle_timeout = std::chrono::milliseconds(500);
constexpr auto poll_interval = std::chrono::milliseconds(2);

std::vector<ipc::View> all_views() {
    const auto tree = ipc::request(ipc::get_tree);
    return tree ? ipc::views(*tree) : std::vector<ipc::View>{};
}

const ipc::View* find_view(const std::vector<ipc::View>& views, ax::Window window) {
    const auto it = std::ranges::find_if(
        views, [&](const ipc::View& v) { return static_cast<std::uint64_t>(v.con_id) == window.id; });
    return it == views.end() ? nullptr : &*it;
}

ax::Window window_of(const ipc::View& v) {
    return {static_cast<std::uint64_t>(v.con_id)};
}

listed::List listed_views() {
    listed::List out;
    for (auto& v : all_views()) {
        out.push_back({.window = window_of(v),
                       .pid = v.pid,
                       .app_id = std::move(v.app_id),
                       .title = std::move(v.title),
                       .frame = v.frame,
                       .focused = v.focused});
    }
    return out;
}

bool run(const std::string& commands) {
    return !commands.empty() && ipc::request(ipc::run_command, commands).has_value();
}

bool trusted() {
    return ipc::request(ipc::get_tree).has_value();
}

std::optional<ax::Window> focused_window() {
    return listed::focused(listed_views());
}

Rect focused_usable_area() {
    const auto tree = ipc::request(ipc::get_tree);
    return tree ? ipc::focused_usable_area(*tree).value_or(Rect{}) : Rect{};
}

// The whole output under the focused workspace is not asked for by the snaps: they fill the
// usable area. The first active output's rectangle serves the callers that want bounds.
Rect output_bounds() {
    const auto outputs = ipc::request(ipc::get_outputs);
    if (outputs && outputs->is_array()) {
        for (const auto& output : *outputs) {
            if (output.value("active", false) && output.contains("rect")) {
                const auto& r = output["rect"];
                return {r.value("x", 0.0), r.value("y", 0.0), r.value("width", 0.0), r.value("height", 0.0)};
            }
        }
    }
    return focused_usable_area();
}

std::vector<ax::Window> windows_of_pid(std::int32_t pid) {
    return listed::of_pid(listed_views(), pid);
}

std::vector<ax::Window> windows_of_same_app(ax::Window window) {
    return listed::of_same_app(listed_views(), window);
}

std::vector<ax::Description> describe(const std::vector<ax::Window>& windows) {
    return listed::describe(listed_views(), windows);
}

std::optional<Rect> frame(ax::Window window) {
    return describe({window}).at(0).frame;
}

std::optional<std::string> title(ax::Window window) {
    return describe({window}).at(0).title;
}

// Whole pixels, edges rounded rather than sizes, so that neighbouring snaps (thirds) meet.
struct PixelRect {
    long x = 0;
    long y = 0;
    long w = 0;
    long h = 0;
    bool operator==(const PixelRect&) const = default;
};

PixelRect pixels(const Rect& r) {
    const long left = std::lround(r.x);
    const long top = std::lround(r.y);
    return {left, top, std::lround(r.x + r.width) - left, std::lround(r.y + r.height) - top};
}

// The commands that give the view's frame the wanted place and size `size` asks for.
std::string placing(const ipc::View& v, const PixelRect& wanted, long w, long h) {
    const std::string target = "[con_id=" + std::to_string(v.con_id) + "] ";
    return target + "resize set width " + std::to_string(std::max(1L, w)) + " px height " +
           std::to_string(std::max(1L, h)) + " px; " + target + "move absolute position " +
           std::to_string(wanted.x) + " px " + std::to_string(wanted.y) + " px; ";
}

void set_frames(const std::vector<ax::FrameChange>& changes) {
    // A window named twice ends where the last change puts it.
    struct Move {
        std::int64_t con_id;
        PixelRect wanted;
        long w; // the size asked for
        long h;
    };
    std::vector<Move> moves;
    for (const auto& c : changes) {
        const auto id = static_cast<std::int64_t>(c.window.id);
        std::erase_if(moves, [&](const Move& m) { return m.con_id == id; });
        const auto wanted = pixels(c.frame);
        moves.push_back({id, wanted, wanted.w, wanted.h});
    }
    auto views = all_views();
    // A window that is gone is left alone, and so is one already there.
    const auto settled = [&](const Move& m) {
        const auto* v = find_view(views, {static_cast<std::uint64_t>(m.con_id)});
        return v == nullptr || (v->floating && pixels(v->frame) == m.wanted);
    };
    std::erase_if(moves, settled);
    // Sway 1.7 sizes a floating container as a whole, title bar and borders included; other
    // versions may size the application's surface. Ask for the frame's size, read back, and ask
    // again corrected by what the decorations took.
    // Floating goes in the same batch: the application then hears of one new size only, and
    // no answer of its to an earlier size can undo ours.
    for (int attempt = 0; attempt < 3 && !moves.empty(); ++attempt) {
        std::string commands;
        for (const auto& m : moves) {
            if (const auto* v = find_view(views, {static_cast<std::uint64_t>(m.con_id)})) {
                if (!v->floating) {
                    commands += "[con_id=" + std::to_string(m.con_id) + "] floating enable; ";
                }
                commands += placing(*v, m.wanted, m.w, m.h);
            }
        }
        if (!run(commands)) {
            return;
        }
        // The application may take its time to accept a size.
        const auto deadline = Clock::now() + settle_timeout;
        do {
            views = all_views();
            if (std::ranges::all_of(moves, settled)) {
                return;
            }
            std::this_thread::sleep_for(poll_interval);
        } while (Clock::now() < deadline);
        for (auto& m : moves) {
            if (const auto* v = find_view(views, {static_cast<std::uint64_t>(m.con_id)})) {
                const auto now = pixels(v->frame);
                m.w += m.wanted.w - now.w;
                m.h += m.wanted.h - now.h;
            }
        }
        std::erase_if(moves, settled);
    }
}

void raise_and_focus(ax::Window window) {
    run("[con_id=" + std::to_string(window.id) + "] focus");
}

std::optional<std::int32_t> pid_of(ax::Window window) {
    return listed::pid_of(listed_views(), window);
}

std::vector<ax::RunningApp> running_apps() {
    return listed::running_apps(listed_views(), static_cast<std::int32_t>(::getpid()));
}

} // namespace

const linux_desktop::WindowControlBackend linux_desktop::sway_window_control = {
    .means = "sway-ipc",
    .available = true,
    .is_trusted = trusted,
    .main_display_bounds = output_bounds,
    .main_display_work_area = focused_usable_area,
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
