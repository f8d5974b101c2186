// The session is made on the main loop at the first key: CreateSession, SelectDevices (keyboard;
// where the portal can keep consent, persist_mode 2 and the stored restore token), Start; the
// token Start returns replaces the stored one. Keys posted meanwhile wait in order, for a while
// only: a key older than that when consent arrives is dropped (the person has moved on, and it
// could land in another window). A refused or failed session drops them and says so; the next key
// asks again, as it does after the desktop closed the session (consent revoked).
//
// Each key event is one call, sent only once the previous one was answered: the portal may
// handle calls in parallel, and a key-up overtaking its key-down leaves the key held.
#include "platform/linux/portals/portal_remote_desktop.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/desktop_offers.hpp"
#include "platform/key_consent.hpp"
#include "platform/linux/glib/bus.hpp"
#include "platform/linux/glib/main_thread.hpp"
#include "platform/linux/portals/portal_request.hpp"
#include "platform/linux/session/offered_features.hpp"

namespace brumeta::platform::linux_desktop::portal_remote_desktop {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* interface_name = "org.freedesktop.portal.RemoteDesktop";
constexpr guint32 keyboard_device = 1;
constexpr guint32 persist_until_revoked = 2;
// The interface version from which SelectDevices takes persist_mode and a restore token.
constexpr guint32 persisting_version = 2;
// How long a key waits for the person's consent before it is dropped.
constexpr auto consent_wait_limit = std::chrono::seconds(20);

// X keysyms of the keys brumeta posts.
constexpr gint32 keysym_v = 0x0076;
constexpr gint32 keysym_backspace = 0xff08;
constexpr gint32 keysym_shift = 0xffe1;
constexpr gint32 keysym_control = 0xffe3;
constexpr keyboard::KeyCode key_v = 9;
constexpr keyboard::KeyCode key_delete = 51;

enum class Phase { idle, starting, running };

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
    Clock::time_point posted;
};

struct Press {
    gint32 keysym;
    bool down;
};

struct State {
    // Main thread only.
    GDBusConnection* bus = nullptr;
    Phase phase = Phase::idle;
    std::string session;
    glib::Subscription closed;
    std::deque<Key> waiting;   // for the session to run
    std::deque<Press> presses; // to send, one call at a time
    bool pressing = false;     // a call is on its way
};

State& state() {
    static auto& s = *new State;
    return s;
}

// Whether this portal can keep consent between starts. Set once by offered().
std::atomic<bool>& persists() {
    static std::atomic<bool> value{false};
    return value;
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

void session_ended(const std::string& line) {
    auto& s = state();
    s.phase = Phase::idle;
    s.session.clear();
    s.closed.reset();
    s.waiting.clear();
    s.presses.clear();
    set_feature(desktop_offers::remote_desktop_session, false);
    say(line);
}

void press_next() {
    auto& s = state();
    if (s.pressing || s.presses.empty() || s.phase != Phase::running) {
        return;
    }
    const Press press = s.presses.front();
    s.presses.pop_front();
    s.pressing = true;
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    glib::call_async(
        s.bus, {portal_bus_name, portal_object_path, interface_name}, "NotifyKeyboardKeysym",
        g_variant_new("(oa{sv}iu)", s.session.c_str(), &options, press.keysym, press.down ? 1U : 0U), "()",
        [](std::expected<glib::Variant, std::string> reply) {
            state().pressing = false;
            if (!reply) {
                session_ended("incolla: il desktop non accetta più i tasti di brumeta (" + reply.error() +
                              "): il testo resta negli appunti");
                return;
            }
            press_next();
        });
}

// The modifiers go down before the key and up after it, so the key is pressed with them held
// for its whole press; every key pressed is released.
void send(const Key& key) {
    const gint32 sym = key.key == key_v ? keysym_v : key.key == key_delete ? keysym_backspace : 0;
    if (sym == 0) {
        return;
    }
    auto& presses = state().presses;
    if (key.modifiers.command) {
        presses.push_back({keysym_control, true});
    }
    if (key.modifiers.shift) {
        presses.push_back({keysym_shift, true});
    }
    presses.push_back({sym, true});
    presses.push_back({sym, false});
    if (key.modifiers.shift) {
        presses.push_back({keysym_shift, false});
    }
    if (key.modifiers.command) {
        presses.push_back({keysym_control, false});
    }
    press_next();
}

// The next key asks again: the person may consent then.
void failed(const std::string& why) {
    auto& s = state();
    s.phase = Phase::idle;
    s.session.clear();
    s.waiting.clear();
    s.closed.reset();
    set_feature(desktop_offers::remote_desktop_session, false);
    say("incolla: il controllo della tastiera tramite il desktop non è disponibile (" + why +
        "): il testo resta negli appunti");
}

void running(GVariant* results) {
    auto& s = state();

    const gchar* token = nullptr;
    if (persists() && g_variant_lookup(results, "restore_token", "&s", &token) != FALSE && *token != '\0') {
        keep_restore_token(token);
        set_feature(desktop_offers::remote_desktop_remembered, true);
    } else {
        set_feature(desktop_offers::remote_desktop_remembered, false);
        set_feature(desktop_offers::remote_desktop_each_time, true);
    }
    s.phase = Phase::running;
    set_feature(desktop_offers::remote_desktop_session, true);
    const auto now = Clock::now();
    std::size_t stale = 0;
    while (!s.waiting.empty()) {
        if (now - s.waiting.front().posted > consent_wait_limit) {
            ++stale;
        } else {
            send(s.waiting.front());
        }
        s.waiting.pop_front();
    }
    if (stale > 0) {
        say("incolla: il consenso del desktop è arrivato dopo più di " +
            std::to_string(consent_wait_limit.count()) +
            " secondi, i tasti in attesa non sono stati premuti: il testo resta negli appunti");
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
    const auto stored = persists() ? stored_restore_token() : std::nullopt;
    call_portal(
        s.bus, interface_name, "SelectDevices",
        [&](const std::string& token) {
            GVariantBuilder options;
            g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
            g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
            g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(keyboard_device));
            if (persists()) {
                g_variant_builder_add(&options, "{sv}", "persist_mode",
                                      g_variant_new_uint32(persist_until_revoked));
            }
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

// A session the desktop ends (the person revoked the consent, or stopped it from the desktop's
// own indicator) is asked for again at the next key.
void follow_closing(const std::string& portal) {
    auto& s = state();
    s.closed = glib::Subscription(
        s.bus, {portal, "org.freedesktop.portal.Session", "Closed", s.session.c_str(), "(a{sv})"},
        [](GVariant* /*details*/) {
            session_ended("incolla: il desktop ha chiuso il controllo della tastiera concesso a brumeta; "
                          "alla prossima incollatura lo chiederà di nuovo");
        });
}

void create_session() {
    auto& s = state();
    s.phase = Phase::starting;
    s.bus = glib::session_bus();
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
            const auto portal = portal_owner(state().bus);
            if (!portal || g_variant_is_object_path(handle) == FALSE) {
                failed("il portale non ha dato una sessione");
                return;
            }
            state().session = handle;
            follow_closing(*portal);
            select_keyboard();
        });
}

} // namespace

bool offered() {
    static const bool answer = [] {
        GDBusConnection* bus = glib::session_bus();
        const glib::Target portal{portal_bus_name, portal_object_path, interface_name};
        const auto devices = glib::property(bus, portal, "AvailableDeviceTypes", "u");
        const bool keyboard = devices && (g_variant_get_uint32(devices->get()) & keyboard_device) != 0;
        const auto version = glib::property(bus, portal, "version", "u");
        persists() = keyboard && version && g_variant_get_uint32(version->get()) >= persisting_version;
        set_feature(desktop_offers::remote_desktop_portal, keyboard);
        set_feature(desktop_offers::remote_desktop_each_time, keyboard && !persists());
        const auto stored = stored_restore_token();
        set_feature(desktop_offers::remote_desktop_remembered, persists() && stored && !stored->empty());
        return keyboard;
    }();
    return answer;
}

void post_key(keyboard::KeyCode key, keyboard::Modifiers modifiers) {
    const auto posted = Clock::now();
    run_on_main([key, modifiers, posted] {
        auto& s = state();
        switch (s.phase) {
        case Phase::running:
            send({key, modifiers, posted});
            return;
        case Phase::starting:
            s.waiting.push_back({key, modifiers, posted});
            return;
        case Phase::idle:
            s.waiting.push_back({key, modifiers, posted});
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
