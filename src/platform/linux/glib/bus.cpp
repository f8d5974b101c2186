#include "platform/linux/glib/bus.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

#include <sys/random.h>

namespace brumeta::platform::linux_desktop::glib {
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

std::expected<Variant, std::string> reply_of(GVariant* reply, const GError* error) {
    if (reply == nullptr) {
        return std::unexpected(error_text(error));
    }
    return Variant(reply);
}

const GVariantType* reply_type_of(const char* type) {
    return type != nullptr ? G_VARIANT_TYPE(type) : nullptr;
}

struct SignalData {
    std::string sender;
    std::string parameters;
    Subscription::Handler handler;
};

void on_signal(GDBusConnection* /*bus*/, const gchar* sender, const gchar* /*path*/,
               const gchar* /*interface*/, const gchar* /*member*/, GVariant* parameters, gpointer data) {
    const auto* wanted = static_cast<const SignalData*>(data);
    // The bus routes by the match rule already; a peer that is not a bus would not, so check.
    if (g_strcmp0(sender, wanted->sender.c_str()) != 0 ||
        g_variant_is_of_type(parameters, G_VARIANT_TYPE(wanted->parameters.c_str())) == FALSE) {
        return;
    }
    wanted->handler(parameters);
}

} // namespace

Object<GDBusConnection> open_session_bus() {
    const auto address = session_bus_address();
    if (!address) {
        return nullptr;
    }
    return Object<GDBusConnection>(g_dbus_connection_new_for_address_sync(
        address->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr));
}

GDBusConnection* session_bus() {
    static std::mutex mutex;
    // Never released: handlers and replies may still arrive while the process exits.
    static GDBusConnection* bus = nullptr;
    std::scoped_lock lock(mutex);
    if (bus == nullptr) {
        bus = open_session_bus().release();
    }
    return bus;
}

void flush_session_bus() {
    if (GDBusConnection* bus = session_bus()) {
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    }
}

std::string random_token() {
    unsigned char bytes[16];
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (errno != EINTR) {
            // A kernel without the call: the same source through its device.
            std::FILE* device = std::fopen("/dev/urandom", "rb");
            filled = device != nullptr ? std::fread(bytes, 1, sizeof bytes, device) : 0;
            if (device != nullptr) {
                std::fclose(device);
            }
            if (filled != sizeof bytes) {
                std::abort(); // no random source at all: a guessable token is worse
            }
        }
    }
    static constexpr std::string_view digits = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : bytes) {
        token += digits[(byte >> 4U) & 0xfU];
        token += digits[byte & 0xfU];
    }
    return token;
}

std::string error_text(const GError* error) {
    if (error == nullptr) {
        return "errore sconosciuto";
    }
    const Error copy(g_error_copy(error));
    g_dbus_error_strip_remote_error(copy.get());
    return copy->message;
}

std::expected<Variant, std::string> call(GDBusConnection* bus, const Target& target, const char* method,
                                         GVariant* args, const char* reply_type, int timeout_ms,
                                         GDBusCallFlags flags, std::string* remote_error) {
    const Variant held(args);
    if (bus == nullptr) {
        return std::unexpected(std::string("nessun bus di sessione"));
    }
    Error error;
    GVariant* reply =
        g_dbus_connection_call_sync(bus, target.name, target.path, target.interface, method, held.get(),
                                    reply_type_of(reply_type), flags, timeout_ms, nullptr, out(error));
    if (remote_error != nullptr && error && g_dbus_error_is_remote_error(error.get()) != FALSE) {
        const Chars name(g_dbus_error_get_remote_error(error.get()));
        *remote_error = name.get();
    }
    return reply_of(reply, error.get());
}

void call_async(GDBusConnection* bus, const Target& target, const char* method, GVariant* args,
                const char* reply_type, std::function<void(std::expected<Variant, std::string>)> done) {
    const Variant held(args);
    if (bus == nullptr) {
        done(std::unexpected(std::string("nessun bus di sessione")));
        return;
    }
    using Done = std::function<void(std::expected<Variant, std::string>)>;
    g_dbus_connection_call(
        bus, target.name, target.path, target.interface, method, held.get(), reply_type_of(reply_type),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<Done> then(static_cast<Done*>(data));
            Error error;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, out(error));
            (*then)(reply_of(reply, error.get()));
        },
        new Done(std::move(done)));
}

std::expected<Variant, std::string> property(GDBusConnection* bus, const Target& target, const char* name,
                                             const char* value_type, int timeout_ms) {
    auto reply = call(bus, {target.name, target.path, "org.freedesktop.DBus.Properties"}, "Get",
                      g_variant_new("(ss)", target.interface, name), "(v)", timeout_ms);
    if (!reply) {
        return reply;
    }
    Variant value(g_variant_get_variant(reply->child(0).get()));
    if (!value.is(value_type)) {
        return std::unexpected(std::string("la proprietà ") + name + " ha il tipo " +
                               g_variant_get_type_string(value.get()) + " invece di " + value_type);
    }
    return value;
}

std::optional<std::string> name_owner(GDBusConnection* bus, const char* name) {
    auto reply = call(bus, {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus"},
                      "GetNameOwner", g_variant_new("(s)", name), "(s)");
    if (!reply) {
        return std::nullopt;
    }
    return std::string(g_variant_get_string(reply->child(0).get(), nullptr));
}

Subscription::Subscription(GDBusConnection* bus, const Match& match, Handler handler) : bus_(bus) {
    if (bus == nullptr || match.sender.empty()) {
        return; // a signal anyone may send is never listened to
    }
    auto* data = new SignalData{match.sender, match.parameters, std::move(handler)};
    id_ = g_dbus_connection_signal_subscribe(bus, data->sender.c_str(), match.interface, match.member,
                                             match.path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_signal, data,
                                             [](gpointer p) { delete static_cast<SignalData*>(p); });
}

Subscription::Subscription(Subscription&& other) noexcept
    : bus_(std::exchange(other.bus_, nullptr)), id_(std::exchange(other.id_, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        reset();
        bus_ = std::exchange(other.bus_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Subscription::~Subscription() {
    reset();
}

void Subscription::reset() {
    if (id_ != 0) {
        g_dbus_connection_signal_unsubscribe(bus_, id_);
        id_ = 0;
    }
}

} // namespace brumeta::platform::linux_desktop::glib
