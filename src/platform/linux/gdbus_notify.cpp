// Desktop notifications through the freedesktop notification service, one synchronous
// `Notify` call on the session bus. With no service (or no bus) the call fails at once and the
// notification is dropped: there is nowhere else to show it.
//
// Each notification uses a connection of its own rather than GLib's shared session connection
// (see session_bus.hpp).
#include <gio/gio.h>

#include "platform/linux/session_bus.hpp"
#include "platform/notify.hpp"

namespace brumeta::platform::notify {

void show(const std::string& title, const std::string& body) {
    GDBusConnection* bus = linux_desktop::open_own_session_bus();
    if (bus == nullptr) {
        return;
    }
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    GVariant* reply =
        g_dbus_connection_call_sync(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                    "org.freedesktop.Notifications", "Notify",
                                    g_variant_new("(susssasa{sv}i)", "brumeta", 0U, "", title.c_str(),
                                                  body.c_str(), &actions, &hints, -1),
                                    G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply != nullptr) {
        g_variant_unref(reply);
    }
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
}

} // namespace brumeta::platform::notify
