// Remote requests over the session bus: the running instance owns the name com.mirapo.brumeta
// and answers Toggle(label) and RunAction(action) on /com/mirapo/brumeta once it carried them
// out; a refusal is a D-Bus error whose message is the Italian line the sender prints.
//
// The instance allows a later instance to replace it on the name (the later one ends it anyway
// at start-up); a sender never asks the bus to start anything.
#include <atomic>
#include <cstdio>
#include <memory>

#include <gio/gio.h>

#include "platform/linux/glib/bus.hpp"
#include "platform/remote.hpp"

namespace brumeta::platform::remote {
namespace {

constexpr const char* bus_name = "com.mirapo.brumeta";
constexpr const char* object_path = "/com/mirapo/brumeta";
constexpr const char* interface_name = "com.mirapo.brumeta.Remote";
constexpr const char* refused_error = "com.mirapo.brumeta.Error.Refused";
// A toggle answers at once; a window action waits for the window manager to apply the frame.
constexpr int answer_timeout_ms = 10000;

constexpr const char* introspection =
    "<node>"
    " <interface name='com.mirapo.brumeta.Remote'>"
    "  <method name='Toggle'><arg type='s' name='label' direction='in'/></method>"
    "  <method name='RunAction'><arg type='s' name='action' direction='in'/></method>"
    " </interface>"
    "</node>";

Handler& HANDLER() {
    // Never destroyed: bus callbacks may still arrive while the process exits.
    static auto& h = *new Handler;
    return h;
}

// Replies exactly once, from whichever thread the handler finishes on.
Reply reply_to(GDBusMethodInvocation* invocation) {
    auto replied = std::make_shared<std::atomic<bool>>(false);
    return [invocation, replied](std::expected<void, std::string> outcome) {
        if (replied->exchange(true)) {
            return;
        }
        if (outcome) {
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else {
            g_dbus_method_invocation_return_dbus_error(invocation, refused_error, outcome.error().c_str());
        }
    };
}

void on_method_call(GDBusConnection* /*bus*/, const gchar* /*sender*/, const gchar* /*path*/,
                    const gchar* /*interface*/, const gchar* method, GVariant* parameters,
                    GDBusMethodInvocation* invocation, gpointer /*data*/) {
    const gchar* name = nullptr;
    g_variant_get(parameters, "(&s)", &name);
    const Kind kind = g_strcmp0(method, "Toggle") == 0 ? Kind::toggle : Kind::action;
    const Reply reply = reply_to(invocation);
    if (!HANDLER()) {
        reply(std::unexpected(std::string("brumeta si sta avviando: riprova tra un momento")));
        return;
    }
    HANDLER()(Request{kind, name}, reply);
}

const GDBusInterfaceVTable vtable{on_method_call, nullptr, nullptr, {}};

void on_bus_acquired(GDBusConnection* bus, const gchar* /*name*/, gpointer /*data*/) {
    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
    linux_desktop::glib::Error error;
    if (g_dbus_connection_register_object(bus, object_path, node->interfaces[0], &vtable, nullptr, nullptr,
                                          linux_desktop::glib::out(error)) == 0) {
        std::fprintf(stderr, "[brumeta] comandi remoti non disponibili: %s\n", error->message);
        std::fflush(stderr);
    }
}

void on_name_lost(GDBusConnection* bus, const gchar* /*name*/, gpointer /*data*/) {
    if (bus == nullptr) {
        std::fputs(
            "[brumeta] nessun bus di sessione: i comandi remoti (--toggle, --action) non arriveranno\n",
            stderr);
    } else {
        std::fputs("[brumeta] un'altra istanza ha preso il nome com.mirapo.brumeta: i comandi remoti vanno a "
                   "lei\n",
                   stderr);
    }
    std::fflush(stderr);
}

std::string not_running() {
    return "brumeta non è in esecuzione (un comando remoto non lo avvia: avvia prima brumeta)";
}

std::string failure_text(GError* error) {
    if (g_dbus_error_is_remote_error(error) != FALSE) {
        const linux_desktop::glib::Chars remote(g_dbus_error_get_remote_error(error));
        const bool refused = g_strcmp0(remote.get(), refused_error) == 0;
        const bool absent = g_strcmp0(remote.get(), "org.freedesktop.DBus.Error.ServiceUnknown") == 0 ||
                            g_strcmp0(remote.get(), "org.freedesktop.DBus.Error.NameHasNoOwner") == 0;
        if (absent) {
            return not_running();
        }
        g_dbus_error_strip_remote_error(error);
        if (refused) {
            return error->message;
        }
    }
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) != FALSE) {
        return "brumeta in esecuzione non ha risposto entro " + std::to_string(answer_timeout_ms / 1000) +
               " secondi";
    }
    return std::string("impossibile raggiungere brumeta in esecuzione: ") + error->message;
}

} // namespace

void serve(Handler handler) {
    HANDLER() = std::move(handler);
    GDBusConnection* bus = linux_desktop::glib::session_bus();
    if (bus == nullptr) {
        on_name_lost(nullptr, bus_name, nullptr);
        return;
    }
    on_bus_acquired(bus, bus_name, nullptr);
    g_bus_own_name_on_connection(bus, bus_name,
                                 static_cast<GBusNameOwnerFlags>(G_BUS_NAME_OWNER_FLAGS_ALLOW_REPLACEMENT |
                                                                 G_BUS_NAME_OWNER_FLAGS_REPLACE),
                                 nullptr, on_name_lost, nullptr, nullptr);
}

std::expected<void, std::string> send(const Request& request) {
    if (g_utf8_validate(request.name.c_str(), static_cast<gssize>(request.name.size()), nullptr) == FALSE) {
        return std::unexpected(std::string("nome non valido (non è testo UTF-8)"));
    }
    GDBusConnection* bus = linux_desktop::glib::session_bus();
    if (bus == nullptr) {
        return std::unexpected(not_running());
    }
    namespace glib = linux_desktop::glib;
    glib::Error error;
    const glib::Variant answer(g_dbus_connection_call_sync(
        bus, bus_name, object_path, interface_name, request.kind == Kind::toggle ? "Toggle" : "RunAction",
        g_variant_new("(s)", request.name.c_str()), G_VARIANT_TYPE_UNIT, G_DBUS_CALL_FLAGS_NO_AUTO_START,
        answer_timeout_ms, nullptr, glib::out(error)));
    if (!answer) {
        return std::unexpected(failure_text(error.get()));
    }
    return {};
}

} // namespace brumeta::platform::remote
