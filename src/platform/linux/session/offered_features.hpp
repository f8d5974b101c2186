// Where the Linux backends record what they found on the desktop (a portal interface, a
// compositor protocol, a consent given); the desktop-offers seam reads it.
#pragma once

#include <string>

#include "platform/desktop_offers.hpp"

namespace brumeta::platform::linux_desktop {

// Any thread; a change reaches the watcher on the main thread.
void set_feature(const std::string& name, bool present);

// Set once by the session choice at start; until then X11, or X11 on Wayland when the
// session is a Wayland one.
void set_session_kind(desktop_offers::Session session);

} // namespace brumeta::platform::linux_desktop
