// brumeta's use of the session bus, in one place.
//
// The connection: one of our own for the whole process (not GLib's shared one), fully set up
// before any caller sees it. It does not end the process when the bus goes away, and it never
// starts a bus on our behalf (GLib would launch one through dbus-launch when an X display is
// set). Libraries that take GLib's shared connection (the tray's menu) keep theirs.
//
// The calls: a reply is taken only with the type the caller expects, a property only with its
// type, and a signal only from the one sender the caller names (a unique name, as a bus daemon
// spells the owner of a well-known name) with the parameters it expects. Anything else is an
// Italian error or is dropped, never a crash.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "platform/linux/glib/owned.hpp"

namespace brumeta::platform::linux_desktop::glib {

// The process's session-bus connection; nullptr while there is none (asked again next time).
// Any thread. Never closed: it lives as long as the process.
GDBusConnection* session_bus();
// A connection the caller alone uses and closes (a short-lived client), or nullptr.
Object<GDBusConnection> open_session_bus();
// Writes out what is queued on the process's connection (before the process exits).
void flush_session_bus();

// Where a call goes. A failed call's text (std::unexpected) is GLib's, without its prefix.
struct Target {
    const char* name;      // well-known or unique bus name
    const char* path;      // object path
    const char* interface; // interface of the method or property
};

// Calls `method` and waits up to `timeout_ms` for a reply of `reply_type` ("()" when it
// returns nothing; nullptr takes any reply). `args` (usually fresh from g_variant_new) is consumed.
// Where the peer answered with an error, `remote_error` (if given) gets its D-Bus name
// ("org.freedesktop.DBus.Error.AccessDenied").
std::expected<Variant, std::string> call(GDBusConnection* bus, const Target& target, const char* method,
                                         GVariant* args, const char* reply_type, int timeout_ms = 5000,
                                         GDBusCallFlags flags = G_DBUS_CALL_FLAGS_NONE,
                                         std::string* remote_error = nullptr);

// The same without waiting: `done` runs on the calling thread's main context.
void call_async(GDBusConnection* bus, const Target& target, const char* method, GVariant* args,
                const char* reply_type, std::function<void(std::expected<Variant, std::string>)> done);

// Reads a property of `value_type`; a value of another type is an error.
std::expected<Variant, std::string> property(GDBusConnection* bus, const Target& target, const char* name,
                                             const char* value_type, int timeout_ms = 5000);

// The unique name (":1.42") that owns `name` now, or nullopt.
std::optional<std::string> name_owner(GDBusConnection* bus, const char* name);

// 128 bits from the system's random source as 32 hex digits: for tokens another process of the
// session must not guess (request paths, reply tokens). Valid in object paths and bus names.
std::string random_token();

// The text of a failed call, without GLib's remote-error prefix.
std::string error_text(const GError* error);

// A signal subscription that ends with its owner. Handlers run on the main context of the
// thread that subscribed.
class Subscription {
  public:
    using Handler = std::function<void(GVariant* parameters)>;
    struct Match {
        std::string sender;     // unique name: only signals from it arrive
        const char* interface;  // signal's interface
        const char* member;     // signal's name
        const char* path;       // object path, or nullptr for any
        const char* parameters; // type the parameters must have, e.g. "(oa{sv})"
    };

    Subscription() = default;
    Subscription(GDBusConnection* bus, const Match& match, Handler handler);
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription();

    explicit operator bool() const { return id_ != 0; }
    void reset();

  private:
    GDBusConnection* bus_ = nullptr;
    guint id_ = 0;
};

} // namespace brumeta::platform::linux_desktop::glib
