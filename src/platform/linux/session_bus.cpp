#include "platform/linux/session_bus.hpp"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace brumeta::platform::linux_desktop {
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

GDBusConnection* open_own_session_bus() {
    const auto address = session_bus_address();
    if (!address) {
        return nullptr;
    }
    return g_dbus_connection_new_for_address_sync(
        address->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

} // namespace brumeta::platform::linux_desktop
