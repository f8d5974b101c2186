// The session is made on the main loop at the first key: CreateSession, SelectDevices (keyboard,
// persist_mode 2, the stored restore token), Start; the token Start returns replaces the stored
// one. Keys posted meanwhile wait in order; a refused or failed session drops them and says so.
#include "platform/linux/portal_remote_desktop.hpp"

#include <cstdio>
#include <deque>
#include <mutex>

#include <gio/gio.h>

#include "platform/desktop_offers.hpp"
#include "platform/key_consent.hpp"
#include "platform/linux/main_thread.hpp"
#include "platform/linux/offered_features.hpp"
#include "platform/linux/portal_request.hpp"

namespace brumeta::platform::linux_desktop::portal_remote_desktop {
namespace {

constexpr const char* interface_name = "org.freedesktop.portal.RemoteDesktop";
constexpr guint32 keyboard_device = 1;
constexpr guint32 persist_until_revoked = 2;

// X keysyms of the keys brumeta posts.
constexpr gint32 keysym_v = 0x0076;
constexpr gint32 keysym_backspace = 0xff08;
constexpr gint32 keysym_shift = 0xffe1;
constexpr gint32 keysym_control = 0xffe3;
constexpr keyboard::KeyCode key_v = 9;
constexpr keyboard::KeyCode key_delete = 51;

enum class Phase { idle, starting, running, failed };

struct ConsentStore {
    std::mutex mutex;
    key_consent::Load load;
    key_consent::Save save;
};

ConsentStore& consent_store() {
    static auto& c = *new ConsentStore;
    return c;
}

std::optional<std::string> stored_restore_token() {
    auto& c = consent_store();
    std::scoped_lock lock(c.mutex);
    return c.load ? c.load() : std::nullopt;
}

void keep_restore_token(const std::string& token) {
    auto& c = consent_store();
    std::scoped_lock lock(c.mutex);
    if (c.save) {
        c.save(token);
    }
}

struct Key {
    keyboard::KeyCode key;
    keyboard::Modifiers modifiers;
};

struct State {
    // Main thread only.
    GDBusConnection* bus = nullptr;
    Phase phase = Phase::idle;
    std::string session;
    std::deque<Key> waiting;
};

State& state() {
    static auto& s = *new State;
    return s;
}

GDBusConnection* session_bus() {
    static GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    return bus;
}

void say(const std::string& line) {
    std::fprintf(stderr, "[brumeta] %s\n", line.c_str());
    std::fflush(stderr);
}

GVariant* options_with_token(const std::string& token) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    return g_variant_builder_end(&options);
}

void keysym(gint32 sym, bool down) {
    auto& s = state();
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_dbus_connection_call(s.bus, portal_bus_name, portal_object_path, interface_name, "NotifyKeyboardKeysym",
                           g_variant_new("(oa{sv}iu)", s.session.c_str(), &options, sym, down ? 1U : 0U),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

void send(const Key& key) {
    const gint32 sym = key.key == key_v ? keysym_v : key.key == key_delete ? keysym_backspace : 0;
    if (sym == 0) {
        return;
    }
    if (key.modifiers.command) {
        keysym(keysym_control, true);
    }
    if (key.modifiers.shift) {
        keysym(keysym_shift, true);
    }
    keysym(sym, true);
    keysym(sym, false);
    if (key.modifiers.shift) {
        keysym(keysym_shift, false);
    }
    if (key.modifiers.command) {
        keysym(keysym_control, false);
    }
}

void failed(const std::string& why) {
    auto& s = state();
    s.phase = Phase::failed;
    s.waiting.clear();
    set_feature(desktop_offers::remote_desktop_session, false);
    say("incolla: il controllo della tastiera tramite il desktop non è disponibile (" + why +
        "): il testo resta negli appunti");
}

void running(GVariant* results) {
    auto& s = state();
    const gchar* token = nullptr;
    if (g_variant_lookup(results, "restore_token", "&s", &token) != FALSE) {
        keep_restore_token(token);
    }
    s.phase = Phase::running;
    set_feature(desktop_offers::remote_desktop_session, true);
    while (!s.waiting.empty()) {
        send(s.waiting.front());
        s.waiting.pop_front();
    }
}

void start_session() {
    auto& s = state();
    call_portal(
        s.bus, interface_name, "Start",
        [&](const std::string& token) {
            return g_variant_new("(os@a{sv})", s.session.c_str(), "", options_with_token(token));
        },
        [](std::expected<GVariant*, std::string> results) {
            if (!results) {
                failed(results.error());
                return;
            }
            running(*results);
        });
}

void select_keyboard() {
    auto& s = state();
    const auto stored = stored_restore_token();
    call_portal(
        s.bus, interface_name, "SelectDevices",
        [&](const std::string& token) {
            GVariantBuilder options;
            g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
            g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
            g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(keyboard_device));
            g_variant_builder_add(&options, "{sv}", "persist_mode",
                                  g_variant_new_uint32(persist_until_revoked));
            if (stored && !stored->empty()) {
                g_variant_builder_add(&options, "{sv}", "restore_token",
                                      g_variant_new_string(stored->c_str()));
            }
            return g_variant_new("(oa{sv})", s.session.c_str(), &options);
        },
        [](std::expected<GVariant*, std::string> results) {
            if (!results) {
                failed(results.error());
                return;
            }
            start_session();
        });
}

void create_session() {
    auto& s = state();
    s.phase = Phase::starting;
    s.bus = session_bus();
    if (s.bus == nullptr) {
        failed("nessun bus di sessione");
        return;
    }
    call_portal(
        s.bus, interface_name, "CreateSession",
        [](const std::string& token) {
            GVariantBuilder options;
            g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
            g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
            g_variant_builder_add(&options, "{sv}", "session_handle_token",
                                  g_variant_new_string(portal_token().c_str()));
            return g_variant_new("(a{sv})", &options);
        },
        [](std::expected<GVariant*, std::string> results) {
            if (!results) {
                failed(results.error());
                return;
            }
            const gchar* handle = nullptr;
            if (g_variant_lookup(*results, "session_handle", "&s", &handle) == FALSE &&
                g_variant_lookup(*results, "session_handle", "&o", &handle) == FALSE) {
                failed("il portale non ha dato una sessione");
                return;
            }
            state().session = handle;
            select_keyboard();
        });
}

} // namespace

bool offered() {
    static const bool answer = [] {
        GDBusConnection* bus = session_bus();
        if (bus == nullptr) {
            return false;
        }
        GVariant* reply = g_dbus_connection_call_sync(
            bus, portal_bus_name, portal_object_path, "org.freedesktop.DBus.Properties", "Get",
            g_variant_new("(ss)", interface_name, "AvailableDeviceTypes"), G_VARIANT_TYPE("(v)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        bool keyboard = false;
        if (reply != nullptr) {
            GVariant* value = nullptr;
            g_variant_get(reply, "(v)", &value);
            keyboard = g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32) != FALSE &&
                       (g_variant_get_uint32(value) & keyboard_device) != 0;
            g_variant_unref(value);
            g_variant_unref(reply);
        }
        set_feature(desktop_offers::remote_desktop_portal, keyboard);
        return keyboard;
    }();
    return answer;
}

void post_key(keyboard::KeyCode key, keyboard::Modifiers modifiers) {
    run_on_main([key, modifiers] {
        auto& s = state();
        switch (s.phase) {
        case Phase::running:
            send({key, modifiers});
            return;
        case Phase::failed:
            return;
        case Phase::starting:
            s.waiting.push_back({key, modifiers});
            return;
        case Phase::idle:
            s.waiting.push_back({key, modifiers});
            create_session();
            return;
        }
    });
}

} // namespace brumeta::platform::linux_desktop::portal_remote_desktop

namespace brumeta::platform {

void key_consent::keep_in(Load load, Save save) {
    using linux_desktop::portal_remote_desktop::consent_store;
    auto& c = consent_store();
    std::scoped_lock lock(c.mutex);
    c.load = std::move(load);
    c.save = std::move(save);
}

} // namespace brumeta::platform
