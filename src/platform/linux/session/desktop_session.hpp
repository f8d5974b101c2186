// Which display protocol the shell speaks, decided once at start from the session's
// environment: a native Wayland client in a Wayland session, X11 otherwise, and X11 through
// XWayland when the person asks for it with BRUMETA_X11=1.
#pragma once

#include <functional>
#include <string>

namespace brumeta::platform::linux_desktop {

enum class DisplayProtocol { x11, wayland };

// The variable that makes brumeta use X11 (XWayland) in a Wayland session: "1" to force it.
inline constexpr const char* force_x11_variable = "BRUMETA_X11";

struct SessionChoice {
    DisplayProtocol protocol = DisplayProtocol::x11;
    // The session is a Wayland one (XDG_SESSION_TYPE=wayland or WAYLAND_DISPLAY set), whatever
    // the shell speaks: with X11 forced, it sees only the applications that run on XWayland.
    bool wayland_session = false;
    bool x11_forced = false;
    // A Wayland session whose compositor could not be reached while an X11 display was named:
    // the shell runs on X11 then (XWayland, or a stale WAYLAND_DISPLAY in an X11 session).
    bool wayland_unreachable = false;
    // XDG_CURRENT_DESKTOP as given ("KDE", "sway", "ubuntu:GNOME"), empty when unset.
    std::string desktop;
};

// Decides from the variables `env` returns (nullptr when unset); `wayland_reachable` is asked
// only when the choice would be Wayland. Pure, for tests.
SessionChoice choose_session(const std::function<const char*(const char*)>& env,
                             const std::function<bool()>& wayland_reachable);

// The choice for this process, made from its environment on first use (the shell asks first,
// before GTK starts) and never changed afterwards. Any thread.
const SessionChoice& session_choice();

// Whether XDG_CURRENT_DESKTOP names `name` among its colon-separated entries (any case).
bool desktop_is(const SessionChoice& session, const std::string& name);

} // namespace brumeta::platform::linux_desktop
