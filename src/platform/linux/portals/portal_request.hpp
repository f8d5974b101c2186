// A call to an xdg-desktop-portal method that answers later through a Request object: the
// Response signal of the request's path is subscribed before the call, so it cannot be missed,
// and only from the portal's own connection; the path holds a token no other process can guess.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include <gio/gio.h>

namespace brumeta::platform::linux_desktop {

inline constexpr const char* portal_bus_name = "org.freedesktop.portal.Desktop";
inline constexpr const char* portal_object_path = "/org/freedesktop/portal/desktop";

// The results dictionary (a{sv}) of a successful response, or why there is none (the person
// refused, the request was ended, or the call failed). The results are valid during the call.
using PortalResponse = std::function<void(std::expected<GVariant*, std::string>)>;

// Calls `interface`.`method` on the portal with the parameters `build` makes from a fresh
// handle token (to put into the options as "handle_token"). `done` runs once, on the main
// context of the calling thread. Main thread.
void call_portal(GDBusConnection* bus, const char* interface, const char* method,
                 const std::function<GVariant*(const std::string& handle_token)>& build, PortalResponse done);

// A fresh, unguessable token for handle_token or session_handle_token ("brumeta_<32 hex>").
std::string portal_token();

// The unique name that owns the portal now: the only sender its signals are taken from.
std::optional<std::string> portal_owner(GDBusConnection* bus);

// Whether the portal offers `interface` (it answers its "version" property). Blocks briefly.
bool portal_offers(GDBusConnection* bus, const char* interface);

} // namespace brumeta::platform::linux_desktop
