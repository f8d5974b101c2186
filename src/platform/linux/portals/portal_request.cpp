#include "platform/linux/portals/portal_request.hpp"

#include <memory>

#include "platform/linux/glib/bus.hpp"

namespace brumeta::platform::linux_desktop {
namespace {

struct Pending {
    glib::Subscription response;
    PortalResponse done;
    bool answered = false;

    void finish(std::expected<GVariant*, std::string> outcome) {
        if (answered) {
            return;
        }
        answered = true;
        response.reset();
        done(outcome);
    }
};

// ":1.42" → "1_42", as the portal spells the sender in request and session paths.
std::string sender_element(GDBusConnection* bus) {
    std::string name = g_dbus_connection_get_unique_name(bus);
    if (!name.empty() && name.front() == ':') {
        name.erase(0, 1);
    }
    for (char& c : name) {
        if (c == '.') {
            c = '_';
        }
    }
    return name;
}

} // namespace

std::string portal_token() {
    return "brumeta_" + glib::random_token();
}

std::optional<std::string> portal_owner(GDBusConnection* bus) {
    return glib::name_owner(bus, portal_bus_name);
}

void call_portal(GDBusConnection* bus, const char* interface, const char* method,
                 const std::function<GVariant*(const std::string& handle_token)>& build,
                 PortalResponse done) {
    const auto owner = portal_owner(bus);
    if (!owner) {
        done(std::unexpected(std::string("il portale del desktop non è in esecuzione")));
        return;
    }
    const std::string token = portal_token();
    const std::string path =
        std::string(portal_object_path) + "/request/" + sender_element(bus) + "/" + token;
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    // Only the portal answers: a Response from any other sender never reaches the handler.
    pending->response = glib::Subscription(
        bus, {*owner, "org.freedesktop.portal.Request", "Response", path.c_str(), "(ua{sv})"},
        // The subscription keeps the request alive until finish() ends it (GLib lets a handler
        // run to its end before releasing it).
        [pending](GVariant* parameters) {
            guint32 code = 2;
            GVariant* results = nullptr;
            g_variant_get(parameters, "(u@a{sv})", &code, &results);
            const glib::Variant owned(results);
            if (code == 0) {
                pending->finish(owned.get());
            } else {
                pending->finish(std::unexpected(std::string(code == 1 ? "rifiutato" : "interrotto")));
            }
        });
    glib::call_async(bus, {portal_bus_name, portal_object_path, interface}, method, build(token), "(o)",
                     [pending](std::expected<glib::Variant, std::string> reply) {
                         if (!reply) {
                             pending->finish(std::unexpected(reply.error()));
                         }
                     });
}

bool portal_offers(GDBusConnection* bus, const char* interface) {
    return glib::property(bus, {portal_bus_name, portal_object_path, interface}, "version", "u").has_value();
}

} // namespace brumeta::platform::linux_desktop
