// Calls go out on GLib's shared session connection (the one that owns com.mirapo.brumeta);
// the extension's signals are subscribed from the shell's name only and arrive on the main loop.
// A refusal or a missing extension reads as nothing: the seams say "nothing" for it.
#include "platform/linux/gnome_shell_extension.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <gdk/gdk.h>
#include <gio/gio.h>

#include "platform/linux/main_thread.hpp"
#include "platform/linux/offered_features.hpp"
#include "platform/linux/x11_keys.hpp"

namespace brumeta::platform::linux_desktop::gnome_extension {
namespace {

constexpr const char* shell_name = "org.gnome.Shell";
constexpr const char* object_path = "/com/mirapo/brumeta/Shell";
constexpr const char* interface_name = "com.mirapo.brumeta.Shell";
constexpr int call_timeout_ms = 5000;

struct State {
    std::mutex mutex;
    std::condition_variable pressed;
    std::deque<std::uint32_t> presses;
    bool closed = false;
    std::map<std::uint32_t, Hotkey> grabs; // the shell's action → our hotkey
    // Asked for before our bus name was ours (the extension answers its owner only): grabbed
    // when the extension says it is ready for us.
    std::vector<Hotkey> waiting;
    std::function<void()> on_clipboard;
    std::atomic<std::int64_t> changes{0};
};

State& state() {
    static auto& s = *new State; // signals may still arrive while the process exits
    return s;
}

void on_signal(GDBusConnection* /*bus*/, const gchar* /*sender*/, const gchar* /*path*/,
               const gchar* /*interface*/, const gchar* signal, GVariant* args, gpointer /*data*/);

GDBusConnection* bus() {
    static GDBusConnection* connection = [] {
        GDBusConnection* shared = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (shared != nullptr) {
            g_dbus_connection_signal_subscribe(shared, shell_name, interface_name, nullptr, object_path,
                                               nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_signal, nullptr,
                                               nullptr);
        }
        return shared;
    }();
    return connection;
}

// The reply of a method (caller unrefs), or nothing; `error_name` gets the D-Bus error's name.
GVariant* call(const char* method, GVariant* args, const char* reply_type,
               std::string* error_name = nullptr) {
    GDBusConnection* connection = bus();
    if (connection == nullptr) {
        if (args != nullptr) {
            g_variant_unref(g_variant_ref_sink(args));
        }
        return nullptr;
    }
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(connection, shell_name, object_path, interface_name, method, args,
                                    reply_type != nullptr ? G_VARIANT_TYPE(reply_type) : nullptr,
                                    G_DBUS_CALL_FLAGS_NO_AUTO_START, call_timeout_ms, nullptr, &error);
    if (error != nullptr) {
        if (error_name != nullptr && g_dbus_error_is_remote_error(error) != FALSE) {
            gchar* name = g_dbus_error_get_remote_error(error);
            *error_name = name;
            g_free(name);
        }
        g_error_free(error);
    }
    return reply;
}

void call_and_forget(const char* method, GVariant* args) {
    if (GVariant* reply = call(method, args, nullptr)) {
        g_variant_unref(reply);
    }
}

// The grabs were lost with the extension (the shell disables extensions while the screen is
// locked): take them again.
void grab_again() {
    std::vector<Hotkey> hotkeys;
    {
        auto& s = state();
        std::scoped_lock lock(s.mutex);
        for (const auto& [action, hotkey] : s.grabs) {
            hotkeys.push_back(hotkey);
        }
        hotkeys.insert(hotkeys.end(), s.waiting.begin(), s.waiting.end());
        s.grabs.clear();
        s.waiting.clear();
    }
    for (const auto& hotkey : hotkeys) {
        if (auto grabbed = grab(hotkey); !grabbed) {
            std::fprintf(stderr, "[brumeta] hotkey %s non più registrabile: %s\n",
                         accelerator_of(hotkey).c_str(), grabbed.error().c_str());
        }
    }
}

void on_signal(GDBusConnection* /*bus*/, const gchar* /*sender*/, const gchar* /*path*/,
               const gchar* /*interface*/, const gchar* signal, GVariant* args, gpointer /*data*/) {
    auto& s = state();
    if (g_strcmp0(signal, "ClipboardChanged") == 0) {
        s.changes.fetch_add(1);
        std::function<void()> notify;
        {
            std::scoped_lock lock(s.mutex);
            notify = s.on_clipboard;
        }
        if (notify) {
            notify();
        }
    } else if (g_strcmp0(signal, "Accelerator") == 0 && g_variant_is_of_type(args, G_VARIANT_TYPE("(u)"))) {
        guint32 action = 0;
        g_variant_get(args, "(u)", &action);
        std::scoped_lock lock(s.mutex);
        if (auto it = s.grabs.find(action); it != s.grabs.end() && !s.closed) {
            s.presses.push_back(it->second.id());
            s.pressed.notify_all();
        }
    } else if (g_strcmp0(signal, "Ready") == 0) {
        bool had_grabs = false;
        {
            std::scoped_lock lock(s.mutex);
            had_grabs = !s.grabs.empty() || !s.waiting.empty();
        }
        if (had_grabs) {
            std::thread(grab_again).detach();
        }
    }
}

std::optional<std::string> bytes_of(GVariant* reply, const char* format) {
    if (reply == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> out;
    gboolean found = FALSE;
    if (g_strcmp0(format, "(bs)") == 0) {
        const gchar* text = nullptr;
        g_variant_get(reply, "(b&s)", &found, &text);
        if (found != FALSE) {
            out = text;
        }
    } else {
        GVariant* data = nullptr;
        g_variant_get(reply, "(b@ay)", &found, &data);
        gsize size = 0;
        const void* bytes = g_variant_get_fixed_array(data, &size, 1);
        if (found != FALSE && size > 0) {
            out = std::string(static_cast<const char*>(bytes), size);
        }
        g_variant_unref(data);
    }
    g_variant_unref(reply);
    return out;
}

} // namespace

bool offered() {
    static const bool answer = [] {
        // Before our name is ours the extension refuses us, which still says it is there.
        std::string error;
        GVariant* reply = call("Version", nullptr, "(u)", &error);
        const bool yes = reply != nullptr || error == "org.freedesktop.DBus.Error.AccessDenied";
        if (reply != nullptr) {
            g_variant_unref(reply);
        }
        set_feature(desktop_offers::gnome_shell_extension, yes);
        return yes;
    }();
    return answer;
}

std::int64_t change_count() {
    return state().changes.load();
}

void notify_changes(std::function<void()> notify) {
    auto& s = state();
    bus();
    std::scoped_lock lock(s.mutex);
    s.on_clipboard = std::move(notify);
}

std::vector<std::string> clipboard_types() {
    std::vector<std::string> types;
    if (GVariant* reply = call("ClipboardTypes", nullptr, "(as)")) {
        GVariantIter* iter = nullptr;
        g_variant_get(reply, "(as)", &iter);
        const gchar* type = nullptr;
        while (g_variant_iter_next(iter, "&s", &type)) {
            types.emplace_back(type);
        }
        g_variant_iter_free(iter);
        g_variant_unref(reply);
    }
    return types;
}

std::optional<std::string> read_text() {
    return bytes_of(call("ClipboardText", nullptr, "(bs)"), "(bs)");
}

std::optional<std::string> read_png() {
    return bytes_of(call("ClipboardPng", nullptr, "(bay)"), "(bay)");
}

void write_text(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) != FALSE) {
        call_and_forget("SetClipboardText", g_variant_new("(s)", text.c_str()));
    }
}

void write_png(const std::string& png) {
    GVariant* data = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, png.data(), png.size(), 1);
    call_and_forget("SetClipboardPng", g_variant_new_tuple(&data, 1));
}

std::string accelerator_of(const Hotkey& hotkey) {
    std::string text;
    if ((hotkey.modifiers & mod_ctrl) != 0U) {
        text += "<Control>";
    }
    if ((hotkey.modifiers & mod_alt) != 0U) {
        text += "<Alt>";
    }
    if ((hotkey.modifiers & mod_shift) != 0U) {
        text += "<Shift>";
    }
    if ((hotkey.modifiers & mod_meta) != 0U) {
        text += "<Super>";
    }
    const gchar* name = gdk_keyval_name(static_cast<guint>(keysym_of(hotkey.key)));
    return text + (name != nullptr ? name : "");
}

std::expected<void, std::string> grab(const Hotkey& hotkey) {
    auto& s = state();
    {
        std::scoped_lock lock(s.mutex);
        for (const auto& [action, grabbed] : s.grabs) {
            if (grabbed == hotkey) {
                return std::unexpected("già in uso da un'altra scorciatoia di brumeta");
            }
        }
    }
    std::string error;
    GVariant* reply =
        call("GrabAccelerator", g_variant_new("(s)", accelerator_of(hotkey).c_str()), "(u)", &error);
    if (reply == nullptr && error == "org.freedesktop.DBus.Error.AccessDenied") {
        std::scoped_lock lock(s.mutex);
        s.waiting.push_back(hotkey);
        return {};
    }
    if (reply == nullptr) {
        return std::unexpected("l'estensione di GNOME Shell non ha risposto");
    }
    guint32 action = 0;
    g_variant_get(reply, "(u)", &action);
    g_variant_unref(reply);
    if (action == 0) {
        return std::unexpected("in uso da un'altra applicazione");
    }
    std::scoped_lock lock(s.mutex);
    s.grabs[action] = hotkey;
    return {};
}

void ungrab(const Hotkey& hotkey) {
    auto& s = state();
    std::optional<std::uint32_t> action;
    {
        std::scoped_lock lock(s.mutex);
        std::erase(s.waiting, hotkey);
        for (auto it = s.grabs.begin(); it != s.grabs.end(); ++it) {
            if (it->second == hotkey) {
                action = it->first;
                s.grabs.erase(it);
                break;
            }
        }
    }
    if (action) {
        call_and_forget("UngrabAccelerator", g_variant_new("(u)", *action));
    }
}

std::optional<std::uint32_t> next_press() {
    auto& s = state();
    std::unique_lock lock(s.mutex);
    s.pressed.wait(lock, [&] { return s.closed || !s.presses.empty(); });
    if (s.closed) {
        return std::nullopt;
    }
    const auto id = s.presses.front();
    s.presses.pop_front();
    return id;
}

void open_presses() {
    auto& s = state();
    bus();
    std::scoped_lock lock(s.mutex);
    s.closed = false;
}

void close_presses() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.closed = true;
    s.presses.clear();
    s.pressed.notify_all();
}

void press(std::uint32_t evdev_key, bool control, bool shift) {
    call_and_forget("PostKey", g_variant_new("(ubb)", evdev_key, static_cast<gboolean>(control),
                                             static_cast<gboolean>(shift)));
}

std::optional<std::string> focused_window_class() {
    GVariant* reply = call("FocusedWindowClass", nullptr, "(s)");
    if (reply == nullptr) {
        return std::nullopt;
    }
    const gchar* name = nullptr;
    g_variant_get(reply, "(&s)", &name);
    std::optional<std::string> out;
    if (name != nullptr && *name != '\0') {
        out = name;
    }
    g_variant_unref(reply);
    return out;
}

void show_window(const std::string& title) {
    GDBusConnection* connection = bus();
    if (connection == nullptr) {
        return;
    }
    g_dbus_connection_call(
        connection, shell_name, object_path, interface_name, "ShowWindow",
        g_variant_new("(s)", title.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
        call_timeout_ms, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer /*data*/) {
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            if (reply != nullptr) {
                g_variant_unref(reply);
            } else {
                std::fprintf(stderr, "[brumeta] GNOME Shell non ha centrato il pannello: %s\n",
                             error->message);
                g_error_free(error);
            }
        },
        nullptr);
}

namespace {

std::optional<Rect> rect_of(GVariant* reply) {
    if (reply == nullptr) {
        return std::nullopt;
    }
    gint32 x = 0;
    gint32 y = 0;
    gint32 width = 0;
    gint32 height = 0;
    g_variant_get(reply, "((iiii))", &x, &y, &width, &height);
    g_variant_unref(reply);
    return Rect{static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                static_cast<double>(height)};
}

bool answer_of(GVariant* reply) {
    if (reply == nullptr) {
        return false;
    }
    gboolean yes = FALSE;
    g_variant_get(reply, "(b)", &yes);
    g_variant_unref(reply);
    return yes != FALSE;
}

} // namespace

std::optional<std::string> windows_json() {
    GVariant* reply = call("Windows", nullptr, "(s)");
    if (reply == nullptr) {
        return std::nullopt;
    }
    const gchar* json = nullptr;
    g_variant_get(reply, "(&s)", &json);
    std::string out = json;
    g_variant_unref(reply);
    return out;
}

bool set_frames_json(const std::string& frames) {
    return answer_of(call("SetFrames", g_variant_new("(s)", frames.c_str()), "(b)"));
}

bool activate(const std::string& id) {
    return answer_of(call("Activate", g_variant_new("(s)", id.c_str()), "(b)"));
}

std::optional<Rect> work_area(const std::string& id) {
    return rect_of(call("WorkArea", g_variant_new("(s)", id.c_str()), "((iiii))"));
}

std::optional<Rect> display_bounds() {
    return rect_of(call("DisplayBounds", nullptr, "((iiii))"));
}

} // namespace brumeta::platform::linux_desktop::gnome_extension
