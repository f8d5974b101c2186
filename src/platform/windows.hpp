// Other applications' windows, as only a desktop can give them: the list of windows, frames
// applied, activation, and where windows go on a window's monitor. The rules built on them
// (applications, merging, rounding, waiting for a frame to settle) live in the window manager.
//
// Coordinates are logical pixels with a top-left origin; a frame is the outer frame,
// decorations included. Any thread (the hotkey listener and commands at once).
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace brumeta::platform::windows {

// One window of another application (or of ours) as the desktop lists it.
struct Listed {
    // Names the window while it lives and never another one.
    std::uint64_t id = 0;
    std::optional<std::int32_t> pid;
    // The application: a Wayland app_id, or the class of an X11 window's WM_CLASS; empty when
    // the window names neither.
    std::string app_id;
    // An empty title is empty text; an unreadable one is nothing.
    std::optional<std::string> title;
    // Nothing when it could not be read.
    std::optional<Rect> frame;
    bool focused = false;
    // The desktop holds the window where it is (maximized, tiled): a frame must be applied even
    // where the window already has it.
    bool held = false;
    bool operator==(const Listed&) const = default;
};

// The normal windows and dialogs, in the desktop's order; an error (an Italian sentence) when
// the desktop did not answer.
std::expected<std::vector<Listed>, std::string> list();

// Asks for each window to get this frame (whole pixels) and returns without waiting for it; a
// window that is gone is skipped. An error when the desktop refused or did not answer.
struct Placement {
    std::uint64_t id = 0;
    Rect frame;
};
std::expected<void, std::string> apply(const std::vector<Placement>& placements);

// Brings the window in front and gives it the keyboard focus, without waiting for it.
std::expected<void, std::string> activate(std::uint64_t id);

// Where windows are placed on the monitor of window `id` (of the main monitor without one): the
// monitor less what the desktop keeps for its panels. The main display's bounds when unknown.
Rect work_area(std::optional<std::uint64_t> id);

// How the window manager waits for this desktop: a frame or a focus asked for is looked for
// every `poll` for `settle` (and a few milliseconds more per window); frames that did not
// arrive are asked for again, `attempts` times in all. With `resize_by_difference` the size
// asked for again is corrected by what the window's decorations took from the last one.
struct Pace {
    std::chrono::microseconds settle{0};
    std::chrono::microseconds poll{0};
    int attempts = 1;
    bool resize_by_difference = false;
};
Pace pace();

} // namespace brumeta::platform::windows
