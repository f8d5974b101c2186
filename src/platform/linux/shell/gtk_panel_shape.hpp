// A transparent panel's window is larger than the rounded surface its page draws. Without a
// compositor the rest would show as an opaque box, and with one it would still take the clicks
// meant for the windows beneath; so the window takes the shape of the surface the page
// reports: for input always, for drawing too where nothing composites its transparent parts.
// Main thread only.
#pragma once

#include <expected>
#include <string>

#include "platform/linux/session/shell_state.hpp"

namespace brumeta::platform::linux_desktop {

// The page's report (shell.surface: x, y, width, height, radius in logical pixels of the
// window); refused when a member is missing or not a number. Windows that are not transparent
// keep their rectangle.
std::expected<void, std::string> set_panel_surface(ShellWindow& w, const shell::Json& args);

// Shapes every window with a surface again when compositing starts or stops; once, at start.
void follow_compositing();

// Whether the point (logical pixels, relative to the window's top-left corner) is one the
// window takes clicks at.
bool takes_clicks_at(const ShellWindow& w, double x, double y);

} // namespace brumeta::platform::linux_desktop
