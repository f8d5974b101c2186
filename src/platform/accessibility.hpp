// Control of other applications' windows, and the display they live on.
//
// Every window operation may be called from any thread (the hotkey listener and commands at
// once) and never fails with an error: failure is an absent result, and a write that cannot be
// made does nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace brumeta::platform::accessibility {

// Asked afresh at every call; never prompts the user.
bool is_trusted();

// Why this session lets no program move other applications' windows, as a sentence that starts
// "non disponibile in questa sessione ...: " and gives the reason; nothing where window control
// can be tried (and may still need a permission). Any thread.
std::optional<std::string> control_unavailable();

// Bounds of the main display in points, top-left origin.
Rect main_display_bounds();

// Where windows are placed on the main display, in points, top-left origin: its bounds less
// what the desktop keeps for its panels.
Rect main_display_work_area();

// Another application's window. Only an identifier: it may name a window that is gone.
struct Window {
    std::uint64_t id = 0;
    bool operator==(const Window&) const = default;
};

// A running application with a user-visible window and a stable identifier.
struct RunningApp {
    std::int32_t pid = 0;
    std::string app_id;
    bool operator==(const RunningApp&) const = default;
};

// The window with keyboard focus, if any.
std::optional<Window> focused_window();
// The windows of a process in the order the system reports them; empty when none.
std::vector<Window> windows_of_pid(std::int32_t pid);
// The windows of the application `window` belongs to, `window` included, in the system's
// order: on X11 every client with the same class part of WM_CLASS, whatever its process (or
// lack of one); a window without a class stands for its process. Empty when `window` is gone.
std::vector<Window> windows_of_same_app(Window window);
// The outer frame (decorations included) in points; nothing unless it could be read.
std::optional<Rect> frame(Window window);
// The title; an empty title is empty text, an unreadable one is nothing.
std::optional<std::string> title(Window window);
// The title and frame of each window (as title() and frame() give them), read side by side.
struct Description {
    std::optional<std::string> title;
    std::optional<Rect> frame;
};
std::vector<Description> describe(const std::vector<Window>& windows);
// Moves, then resizes the window so its outer frame is `target`.
void set_frame(Window window, const Rect& target);
struct FrameChange {
    Window window;
    Rect frame;
};
// The same as set_frame for each, in order, with the moves made side by side.
void set_frames(const std::vector<FrameChange>& changes);
// Brings the window in front and gives it focus.
void raise_and_focus(Window window);
// The process owning the window.
std::optional<std::int32_t> pid_of(Window window);
// Distinct running applications owning normal windows, in the system's order.
std::vector<RunningApp> running_apps();

} // namespace brumeta::platform::accessibility
