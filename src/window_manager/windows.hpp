// Other applications' windows as the window manager sees them, from the desktop's list: one set
// of rules for every desktop. An application is its application id across processes; a window
// that names none stands for its process. A frame asked for has its edges rounded to whole
// pixels, a window named twice ends where its last change puts it, and a change counts as done
// once the desktop shows it (or the desktop's time for it passed).
//
// Any thread. Reads never fail loudly: a desktop that does not answer reads as no windows.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"
#include "platform/windows.hpp"

namespace brumeta::window_manager::windows {

using platform::Rect;
using List = std::vector<platform::windows::Listed>;

// Another application's window. Only an identifier: it may name a window that is gone.
struct Window {
    std::uint64_t id = 0;
    bool operator==(const Window&) const = default;
};

// A running application with a window and a stable identifier.
struct RunningApp {
    std::int32_t pid = 0;
    std::string app_id;
    bool operator==(const RunningApp&) const = default;
};

// The title and frame of a window, nothing where unreadable or gone.
struct Description {
    std::optional<std::string> title;
    std::optional<Rect> frame;
    bool operator==(const Description&) const = default;
};

struct FrameChange {
    Window window;
    Rect frame;
    bool operator==(const FrameChange&) const = default;
};

// The rules, on a list as the desktop gave it.
namespace rules {
std::optional<Window> focused(const List& list);
std::optional<std::int32_t> pid_of(const List& list, Window window);
// In list order.
std::vector<Window> of_pid(const List& list, std::int32_t pid);
// The windows with the application id of `window`, in list order. A window that names no
// application stands for its process: the windows of that process that name none either;
// without a pid, for itself alone. Empty when `window` is not listed.
std::vector<Window> of_same_app(const List& list, Window window);
// Side by side with `windows`.
std::vector<Description> describe(const List& list, const std::vector<Window>& windows);
// One entry per process with an application id, in list order, the windows of `own_pid` (our
// own settings window and panels) left out.
std::vector<RunningApp> running_apps(const List& list, std::int32_t own_pid);
// Edges rounded, not sizes, so that neighbouring frames (thirds) meet without a gap.
Rect whole_pixels(const Rect& frame);
// One change per window, at the place of its last mention and with its frame, rounded.
std::vector<FrameChange> merged(const std::vector<FrameChange>& changes);
// Whether the listed window shows `wanted` (whole pixels) and is free to keep it; a window that
// is gone or whose frame cannot be read counts as done, as there is nothing more to ask.
bool arrived(const List& list, const FrameChange& wanted);
} // namespace rules

// The desktop's list, or why it could not be had.
std::expected<List, std::string> listed();

std::optional<Window> focused_window();
std::vector<Window> windows_of_pid(std::int32_t pid);
std::vector<Window> windows_of_same_app(Window window);
std::optional<Rect> frame(Window window);
std::optional<std::string> title(Window window);
std::vector<Description> describe(const std::vector<Window>& windows);
std::optional<std::int32_t> pid_of(Window window);
// Distinct running applications owning windows, in the desktop's order, ours left out.
std::vector<RunningApp> running_apps();
std::vector<RunningApp> running_apps(const List& list);

// Where windows go on the monitor of `window`, and on the main monitor.
Rect work_area_of(Window window);
Rect main_display_work_area();

// Gives each window its frame and waits until the desktop shows them. Fails (in Italian) when
// the desktop did not answer or refused, or when a window that had to change did not change at
// all; windows that are gone are skipped.
std::expected<void, std::string> set_frames(const std::vector<FrameChange>& changes);
std::expected<void, std::string> set_frame(Window window, const Rect& target);
// Brings the window in front with the focus, and waits until the desktop shows it focused.
void raise_and_focus(Window window);

} // namespace brumeta::window_manager::windows
