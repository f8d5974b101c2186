// A connection of our own to the session bus, fully set up when returned. Unlike GLib's
// shared session connection it does not end the process when the bus goes away, and it never
// starts a bus on our behalf (GLib would launch one through dbus-launch when an X display is set).
#pragma once

#include <gio/gio.h>

namespace brumeta::platform::linux_desktop {

// The caller owns the connection (close and unref it); nullptr when there is no session bus.
GDBusConnection* open_own_session_bus();

} // namespace brumeta::platform::linux_desktop
