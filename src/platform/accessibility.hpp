// Whether this session lets brumeta control other applications' windows, and the display they
// live on. The windows themselves are in platform/windows.hpp.
#pragma once

#include <optional>
#include <string>

#include "platform/types.hpp"

namespace brumeta::platform::accessibility {

// Asked afresh at every call; never prompts the user.
bool is_trusted();

// False where this session lets no program move other applications' windows, whatever it is
// granted (a Wayland session whose compositor offers no way); true where window control can be
// tried (and may still need a permission). Any thread.
bool session_allows_control();

// The screen-recording permission (reading what other applications' windows show) where this
// system has one: whether brumeta holds it, asked afresh, never prompting. Nothing where the
// system has no such permission to grant.
std::optional<bool> screen_recording_granted();

// Bounds of the main display in points, top-left origin.
Rect main_display_bounds();

} // namespace brumeta::platform::accessibility
