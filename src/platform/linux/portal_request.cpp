#include "platform/linux/portal_request.hpp"

#include <atomic>
#include <memory>

namespace brumeta::platform::linux_desktop {
namespace {

struct Pending {
    GDBusConnection* bus = nullptr;
    guint subscription = 0;
    PortalResponse done;
    bool answered = false;

    void finish(std::expected<GVariant*, std::string> outcome) {
        if (answered) {
            return;
        }
        answered = true;
        if (subscription != 0) {
            g_dbus_connection_signal_unsubscribe(bus, subscription);
            subscription = 0;
        }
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

void on_response(GDBusConnection* /*bus*/, const gchar* /*sender*/, const gchar* /*path*/,
                 const gchar* /*interface*/, const gchar* /*signal*/, GVariant* parameters, gpointer data) {
    auto* pending = static_cast<std::shared_ptr<Pending>*>(data);
    // The subscription's data goes away with the unsubscription in finish(): keep it alive.
    const std::shared_ptr<Pending> keep = *pending;
    guint32 code = 2;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &code, &results);
    if (code == 0) {
        keep->finish(results);
    } else {
        keep->finish(std::unexpected(std::string(code == 1 ? "rifiutato" : "interrotto")));
    }
    g_variant_unref(results);
}

} // namespace

std::string portal_token() {
    static std::atomic<unsigned> next{0};
    return "brumeta_" + std::to_string(++next);
}

void call_portal(GDBusConnection* bus, const char* interface, const char* method,
                 const std::function<GVariant*(const std::string& handle_token)>& build,
                 PortalResponse done) {
    const std::string token = portal_token();
    const std::string path =
        std::string(portal_object_path) + "/request/" + sender_element(bus) + "/" + token;
    auto pending = std::make_shared<Pending>();
    pending->bus = bus;
    pending->done = std::move(done);
    pending->subscription = g_dbus_connection_signal_subscribe(
        bus, nullptr, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, on_response, new std::shared_ptr<Pending>(pending),
        [](gpointer data) { delete static_cast<std::shared_ptr<Pending>*>(data); });
    g_dbus_connection_call(
        bus, portal_bus_name, portal_object_path, interface, method, build(token), G_VARIANT_TYPE("(o)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::shared_ptr<Pending>> held(static_cast<std::shared_ptr<Pending>*>(data));
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            if (reply == nullptr) {
                g_dbus_error_strip_remote_error(error);
                (*held)->finish(std::unexpected(std::string(error->message)));
                g_error_free(error);
                return;
            }
            g_variant_unref(reply);
        },
        new std::shared_ptr<Pending>(pending));
}

bool portal_offers(GDBusConnection* bus, const char* interface) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, portal_bus_name, portal_object_path, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", interface, "version"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 5000,
        nullptr, nullptr);
    if (reply == nullptr) {
        return false;
    }
    g_variant_unref(reply);
    return true;
}

} // namespace brumeta::platform::linux_desktop
