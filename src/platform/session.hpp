// The kind of desktop session brumeta runs in.
#pragma once

#include <optional>
#include <string>

namespace brumeta::platform::session {

// True in a Wayland session, whether brumeta runs there as a native client or on XWayland.
// Any thread.
bool is_wayland();

// The name the window manager gives itself (EWMH's _NET_WM_NAME on its check window), or
// nothing when it names none. Asked afresh at every call; main thread or any other.
std::optional<std::string> window_manager_name();

// How brumeta reaches the display, decided once at start: an X11 client in an X11 session, a
// native Wayland client, or an X11 client on XWayland in a Wayland session (asked for with
// BRUMETA_X11=1), where key grabs, the key stream and window control reach only the
// applications that run on X11. Any thread.
enum class Display { x11, wayland, xwayland };
Display display();

// Whether the keys brumeta posts (a paste's Control+V) reach the other applications here: false
// where the desktop offers neither a way to post keys nor consent to it. Any thread.
bool can_post_keys();

} // namespace brumeta::platform::session
