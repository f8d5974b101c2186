// The kind of desktop session brumeta runs in.
#pragma once

#include <optional>
#include <string>

namespace brumeta::platform::session {

// True in a Wayland session, where brumeta talks to X11 through XWayland: key grabs, the key
// stream and window control reach only the applications that run on X11 there. Any thread.
bool is_wayland();

// The name the window manager gives itself (EWMH's _NET_WM_NAME on its check window), or
// nothing when it names none. Asked afresh at every call; main thread or any other.
std::optional<std::string> window_manager_name();

} // namespace brumeta::platform::session
