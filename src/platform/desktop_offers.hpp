// What the desktop session offers that brumeta can use, as the platform finds it: the kind of
// session, which desktop it is, and named features its backends found (a portal interface, a
// compositor protocol, a consent already given). The core turns this into what the settings
// window says about each capability.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace brumeta::platform::desktop_offers {

enum class Session {
    x11,            // an X11 session
    x11_on_wayland, // the X11 backend inside a Wayland session (XWayland)
    wayland,        // a native Wayland client
};

// Feature names. A backend adds the ones it found; a missing name means "not here".
inline constexpr const char* global_shortcuts_portal = "global_shortcuts_portal"; // offered
inline constexpr const char* global_shortcuts_bound = "global_shortcuts_bound";   // our keys are bound
inline constexpr const char* remote_desktop_portal = "remote_desktop_portal";     // offered
inline constexpr const char* remote_desktop_session = "remote_desktop_session";   // consent given, running
inline constexpr const char* remote_desktop_remembered =
    "remote_desktop_remembered"; // consent kept for later starts
inline constexpr const char* remote_desktop_each_time =
    "remote_desktop_each_time"; // consent asked at every start
inline constexpr const char* layer_shell = "layer_shell";
inline constexpr const char* xdg_activation = "xdg_activation";
inline constexpr const char* data_control = "data_control";
inline constexpr const char* virtual_keyboard = "virtual_keyboard";
inline constexpr const char* sway_ipc = "sway_ipc";
inline constexpr const char* kwin_scripting = "kwin_scripting";
inline constexpr const char* gnome_shell_extension = "gnome_shell_extension"; // ours, enabled, answering

struct Offers {
    Session session = Session::x11;
    // XDG_CURRENT_DESKTOP in lower case, its entries separated by ':' ("kde", "ubuntu:gnome",
    // "sway"); "" unknown.
    std::string desktop;
    std::vector<std::string> features;
};

// Now. Any thread.
Offers current();

// `on_change` runs on the main thread after every later change of `current()`; the last one
// set is the one called. Main thread.
void watch(std::function<void()> on_change);

} // namespace brumeta::platform::desktop_offers
