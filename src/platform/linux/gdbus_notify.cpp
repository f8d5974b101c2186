// Desktop notifications through the freedesktop notification service, one synchronous
// `Notify` call on the session bus. With no service (or no bus) the call fails at once and the
// notification is dropped: there is nowhere else to show it.
//
// Each notification uses a connection of its own rather than GLib's shared session connection:
// the shared one ends the whole process when the bus goes away. The bus is never started on
// our behalf (GLib would launch one through dbus-launch when an X display is set).
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gio/gio.h>

#include "platform/notify.hpp"

namespace brumeta::platform::notify {
namespace {

std::optional<std::string> session_bus_address() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        address != nullptr && *address != '\0') {
        return std::string(address);
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
        std::error_code error;
        if (std::filesystem::exists(socket, error)) {
            return "unix:path=" + socket.string();
        }
    }
    return std::nullopt;
}

} // namespace

void show(const std::string& title, const std::string& body) {
    const auto address = session_bus_address();
    if (!address) {
        return;
    }
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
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
