// The portal session is made and bound on the main loop. A change of the registered set closes
// the session and binds the new set in a new one with the same token, so the desktop keeps
// seeing one set of brumeta's shortcuts (KDE names its shortcut group after the token).
#include "platform/linux/portals/portal_global_shortcuts.hpp"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include <gio/gio.h>

#include "platform/desktop_offers.hpp"
#include "platform/linux/glib/bus.hpp"
#include "platform/linux/glib/main_thread.hpp"
#include "platform/linux/portals/portal_request.hpp"
#include "platform/linux/session/desktop_backend.hpp"
#include "platform/linux/session/offered_features.hpp"

namespace brumeta::platform::linux_desktop::portal_shortcuts {
namespace {

constexpr const char* interface_name = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* session_token = "brumeta";
constexpr const char* app_id = "com.mirapo.brumeta";

struct Shortcut {
    Hotkey hotkey;
    HotkeyLabel label;
    std::optional<std::string> trigger;
};

struct State {
    std::mutex mutex;
    std::map<std::string, Shortcut> shortcuts; // by id
    std::deque<hotkey_facility::Event> events;
    std::function<void()> on_triggers; // main thread only
    std::condition_variable event_ready;
    bool closed = false;
    bool rebind_posted = false;

    // Main thread only.
    GDBusConnection* bus = nullptr;
    std::string session; // object path of the bound session; empty without one
    glib::Subscription activated;
    glib::Subscription changed;
    bool app_registered = false;
    bool binding = false;
    bool bind_again = false;
    std::string bound; // what the session holds (see set_text); empty without one
};

State& state() {
    // Never destroyed: the listener thread may still wait on it while the process exits.
    static auto& s = *new State;
    return s;
}

void say(const std::string& line) {
    std::fprintf(stderr, "[brumeta] %s\n", line.c_str());
    std::fflush(stderr);
}

GVariant* shortcuts_variant(const std::map<std::string, Shortcut>& shortcuts) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa{sv})"));
    for (const auto& [id, shortcut] : shortcuts) {
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&options, "{sv}", "description",
                              g_variant_new_string(shortcut.label.description.c_str()));
        if (!shortcut.label.preferred_trigger.empty()) {
            g_variant_builder_add(&options, "{sv}", "preferred_trigger",
                                  g_variant_new_string(shortcut.label.preferred_trigger.c_str()));
        }
        g_variant_builder_add(&list, "(sa{sv})", id.c_str(), &options);
    }
    return g_variant_builder_end(&list);
}

// Reads the (id, {trigger_description}) list of a response or a ShortcutsChanged signal.
void take_triggers(GVariant* list) {
    auto& s = state();
    bool any = false;
    {
        std::scoped_lock lock(s.mutex);
        for (auto& [id, shortcut] : s.shortcuts) {
            shortcut.trigger.reset();
        }
        GVariantIter iter;
        g_variant_iter_init(&iter, list);
        const gchar* id = nullptr;
        GVariant* options = nullptr;
        while (g_variant_iter_next(&iter, "(&s@a{sv})", &id, &options)) {
            const gchar* trigger = nullptr;
            if (auto it = s.shortcuts.find(id); it != s.shortcuts.end()) {
                any = true;
                if (g_variant_lookup(options, "trigger_description", "&s", &trigger) != FALSE) {
                    it->second.trigger = trigger;
                }
            }
            const glib::Variant done_with(options);
        }
    }
    set_feature(desktop_offers::global_shortcuts_bound, any);
    if (s.on_triggers) {
        s.on_triggers();
    }
}

// Signals come only from the portal's connection with the expected parameters (the
// subscriptions check both); the session is compared here, as the subscription cannot filter
// on an object-path argument.
void on_activated(GVariant* parameters) {
    auto& s = state();
    const gchar* session = nullptr;
    const gchar* id = nullptr;
    g_variant_get(parameters, "(&o&sta{sv})", &session, &id, nullptr, nullptr);
    if (s.session != session) {
        return;
    }
    std::scoped_lock lock(s.mutex);
    if (auto it = s.shortcuts.find(id); it != s.shortcuts.end()) {
        s.events.push_back({it->second.hotkey.id(), true});
        s.event_ready.notify_one();
    }
}

void on_shortcuts_changed(GVariant* parameters) {
    const gchar* session = nullptr;
    GVariant* list = nullptr;
    g_variant_get(parameters, "(&o@a(sa{sv}))", &session, &list);
    const glib::Variant owned(list);
    if (state().session == session) {
        take_triggers(list);
    }
}

// Listens to the session's signals from the portal that made it.
void follow_session(const std::string& portal) {
    auto& s = state();
    s.activated = glib::Subscription(
        s.bus, {portal, interface_name, "Activated", portal_object_path, "(osta{sv})"}, on_activated);
    s.changed = glib::Subscription(
        s.bus, {portal, interface_name, "ShortcutsChanged", portal_object_path, "(oa(sa{sv}))"},
        on_shortcuts_changed);
}

void bind();

// The registered set as the portal sees it: a set the session already holds is not bound again.
std::string set_text(const std::map<std::string, Shortcut>& shortcuts) {
    std::string text;
    for (const auto& [id, shortcut] : shortcuts) {
        text += id + '\t' + std::to_string(shortcut.hotkey.id()) + '\t' + shortcut.label.description + '\t' +
                shortcut.label.preferred_trigger + '\n';
    }
    return text;
}

void finish_binding() {
    auto& s = state();
    s.binding = false;
    if (s.bind_again) {
        s.bind_again = false;
        bind();
    }
}

void fail(const std::string& why) {
    state().bound.clear();
    say("scorciatoie del desktop non disponibili: " + why);
    set_feature(desktop_offers::global_shortcuts_bound, false);
    finish_binding();
}

void bind_shortcuts(std::map<std::string, Shortcut> shortcuts) {
    auto& s = state();
    const glib::Variant list(shortcuts_variant(shortcuts));
    call_portal(
        s.bus, interface_name, "BindShortcuts",
        [&](const std::string& token) {
            GVariantBuilder options;
            g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
            g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
            return g_variant_new("(o@a(sa{sv})sa{sv})", s.session.c_str(), list.get(), "", &options);
        },
        [shortcuts = std::move(shortcuts)](std::expected<GVariant*, std::string> results) {
            if (!results) {
                fail(results.error());
                return;
            }
            if (const glib::Variant bound(
                    g_variant_lookup_value(*results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})")));
                bound) {
                take_triggers(bound.get());
            }
            state().bound = set_text(shortcuts);
            finish_binding();
        });
}

void create_session(std::map<std::string, Shortcut> shortcuts) {
    auto& s = state();
    const glib::Variant list(shortcuts_variant(shortcuts));
    call_portal(
        s.bus, interface_name, "CreateSession",
        [&](const std::string& token) {
            GVariantBuilder options;
            g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
            g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
            g_variant_builder_add(&options, "{sv}", "session_handle_token",
                                  g_variant_new_string(session_token));
            // KDE 5.27 honours only the shortcuts given here; BindShortcuts names them again.
            g_variant_builder_add(&options, "{sv}", "shortcuts", list.get());
            return g_variant_new("(a{sv})", &options);
        },
        [shortcuts = std::move(shortcuts)](std::expected<GVariant*, std::string> results) {
            if (!results) {
                fail(results.error());
                return;
            }
            const gchar* handle = nullptr;
            if (g_variant_lookup(*results, "session_handle", "&s", &handle) == FALSE &&
                g_variant_lookup(*results, "session_handle", "&o", &handle) == FALSE) {
                fail("il portale non ha dato una sessione");
                return;
            }
            const auto portal = portal_owner(state().bus);
            if (!portal) {
                fail("il portale non è più in esecuzione");
                return;
            }
            state().session = handle;
            follow_session(*portal);
            bind_shortcuts(shortcuts);
        });
}

void close_session_then(std::function<void()> next) {
    auto& s = state();
    if (s.session.empty()) {
        next();
        return;
    }
    const std::string path = std::exchange(s.session, {});
    s.bound.clear();
    s.activated.reset();
    s.changed.reset();
    glib::call_async(s.bus, {portal_bus_name, path.c_str(), "org.freedesktop.portal.Session"}, "Close",
                     nullptr, "()", [next = std::move(next)](auto) { next(); });
}

// An unsandboxed app names itself to the portal before anything else where the portal asks
// for that (xdg-desktop-portal 1.20+); older portals do not know the call.
void register_app_then(std::function<void()> next) {
    auto& s = state();
    if (s.app_registered) {
        next();
        return;
    }
    s.app_registered = true;
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    glib::call_async(s.bus, {portal_bus_name, portal_object_path, "org.freedesktop.host.portal.Registry"},
                     "Register", g_variant_new("(sa{sv})", app_id, &options), "()",
                     [next = std::move(next)](auto) { next(); });
}

void bind() {
    auto& s = state();
    std::map<std::string, Shortcut> shortcuts;
    {
        std::scoped_lock lock(s.mutex);
        s.rebind_posted = false;
        shortcuts = s.shortcuts;
    }
    if (s.binding) {
        s.bind_again = true;
        return;
    }
    // Closing the session to bind the same set again would drop a press made meanwhile.
    if (!s.session.empty() && s.bound == set_text(shortcuts)) {
        return;
    }
    s.binding = true;
    register_app_then([shortcuts = std::move(shortcuts)]() mutable {
        close_session_then([shortcuts = std::move(shortcuts)]() mutable {
            if (shortcuts.empty()) {
                set_feature(desktop_offers::global_shortcuts_bound, false);
                finish_binding();
                return;
            }
            create_session(std::move(shortcuts));
        });
    });
}

// Registrations of one synchronisation come one after another on the main thread: bind once
// they are all in.
void post_bind_locked(State& s) {
    if (s.rebind_posted) {
        return;
    }
    s.rebind_posted = true;
    post_to_main(bind);
}

} // namespace

bool offered() {
    static const bool answer = [] {
        GDBusConnection* bus = glib::session_bus();
        const bool yes = bus != nullptr && portal_offers(bus, interface_name);
        set_feature(desktop_offers::global_shortcuts_portal, yes);
        return yes;
    }();
    return answer;
}

std::expected<void, std::string> open() {
    auto& s = state();
    GDBusConnection* bus = glib::session_bus();
    if (bus == nullptr) {
        return std::unexpected(std::string("nessun bus di sessione per il portale delle scorciatoie"));
    }
    std::scoped_lock lock(s.mutex);
    s.bus = bus;
    s.closed = false;
    return {};
}

std::expected<void, std::string> register_hotkey(const Hotkey& hotkey, const HotkeyLabel& label) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    for (const auto& [id, shortcut] : s.shortcuts) {
        if (shortcut.hotkey == hotkey) {
            return std::unexpected("combinazione gia' usata da " + id);
        }
    }
    const std::string id = label.id.empty() ? "hotkey_" + std::to_string(hotkey.id()) : label.id;
    s.shortcuts[id] = Shortcut{hotkey, label, std::nullopt};
    post_bind_locked(s);
    return {};
}

void unregister_hotkey(const Hotkey& hotkey) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    const auto removed =
        std::erase_if(s.shortcuts, [&](const auto& entry) { return entry.second.hotkey == hotkey; });
    if (removed > 0) {
        post_bind_locked(s);
    }
}

std::optional<hotkey_facility::Event> next_event() {
    auto& s = state();
    std::unique_lock lock(s.mutex);
    s.event_ready.wait(lock, [&] { return s.closed || !s.events.empty(); });
    if (s.closed) {
        return std::nullopt;
    }
    auto event = s.events.front();
    s.events.pop_front();
    return event;
}

void close_events() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.closed = true;
    s.events.clear();
    s.event_ready.notify_all();
}

void watch_triggers(std::function<void()> on_change) {
    run_on_main([on_change = std::move(on_change)] { state().on_triggers = on_change; });
}

std::optional<std::string> trigger_of(const std::string& id) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (auto it = s.shortcuts.find(id); it != s.shortcuts.end()) {
        return it->second.trigger;
    }
    return std::nullopt;
}

} // namespace brumeta::platform::linux_desktop::portal_shortcuts

namespace brumeta::platform::linux_desktop {
namespace {

struct PortalManager : hotkey_facility::Manager {};

std::expected<std::shared_ptr<hotkey_facility::Manager>, std::string> create_portal_manager() {
    if (auto opened = portal_shortcuts::open(); !opened) {
        return std::unexpected(opened.error());
    }
    return std::make_shared<PortalManager>();
}

} // namespace

const HotkeyBackend portal_hotkeys = {
    .means = "global-shortcuts-portal",
    .available = true,
    .create_manager = create_portal_manager,
    .register_hotkey =
        [](hotkey_facility::Manager&, const Hotkey& hotkey, const HotkeyLabel& label) {
            return portal_shortcuts::register_hotkey(hotkey, label);
        },
    .unregister_hotkey = [](hotkey_facility::Manager&,
                            const Hotkey& hotkey) { portal_shortcuts::unregister_hotkey(hotkey); },
    .next_event = portal_shortcuts::next_event,
    .close_events = portal_shortcuts::close_events,
    .assigned_trigger = portal_shortcuts::trigger_of,
    .watch_assigned_triggers = portal_shortcuts::watch_triggers,
};

} // namespace brumeta::platform::linux_desktop
