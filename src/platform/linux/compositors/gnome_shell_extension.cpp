// Calls go out on brumeta's own session connection, the one that owns com.mirapo.brumeta (the
// extension answers that owner only); the extension's signals are taken from the shell's unique
// name only, with their types, and arrive on the main loop. A refusal or a missing extension
// reads as nothing: the seams say "nothing" for it.
#include "platform/linux/compositors/gnome_shell_extension.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <gdk/gdk.h>
#include <gio/gio.h>

#include "platform/linux/glib/bus.hpp"
#include "platform/linux/keyboard/x11_keys.hpp"
#include "platform/linux/session/offered_features.hpp"

namespace brumeta::platform::linux_desktop::gnome_extension {
namespace {

constexpr const char* shell_name = "org.gnome.Shell";
constexpr const char* object_path = "/com/mirapo/brumeta/Shell";
constexpr const char* interface_name = "com.mirapo.brumeta.Shell";
constexpr glib::Target extension{shell_name, object_path, interface_name};
constexpr const char* access_denied = "org.freedesktop.DBus.Error.AccessDenied";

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
    std::function<void(const std::string&)> on_tray_choice;
    std::function<void()> on_ready;
    std::atomic<std::int64_t> changes{0};
};

State& state() {
    static auto& s = *new State; // signals may still arrive while the process exits
    return s;
}

void on_clipboard_changed() {
    auto& s = state();
    s.changes.fetch_add(1);
    std::function<void()> notify;
    {
        std::scoped_lock lock(s.mutex);
        notify = s.on_clipboard;
    }
    if (notify) {
        notify();
    }
}

void on_accelerator(GVariant* args) {
    guint32 action = 0;
    g_variant_get(args, "(u)", &action);
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (auto it = s.grabs.find(action); it != s.grabs.end() && !s.closed) {
        s.presses.push_back(it->second.id());
        s.pressed.notify_all();
    }
}

void grab_again();

void on_ready() {
    auto& s = state();
    bool had_grabs = false;
    std::function<void()> again;
    {
        std::scoped_lock lock(s.mutex);
        had_grabs = !s.grabs.empty() || !s.waiting.empty();
        again = s.on_ready;
    }
    if (had_grabs) {
        std::thread(grab_again).detach();
    }
    if (again) {
        again();
    }
}

void on_tray_activated(GVariant* args) {
    std::function<void(const std::string&)> choose;
    {
        auto& s = state();
        std::scoped_lock lock(s.mutex);
        choose = s.on_tray_choice;
    }
    if (choose) {
        choose(g_variant_get_string(glib::Variant(g_variant_get_child_value(args, 0)).get(), nullptr));
    }
}

// The session connection, with the extension's signals followed from the shell that runs now.
GDBusConnection* bus() {
    static GDBusConnection* connection = [] {
        GDBusConnection* own = glib::session_bus();
        const auto shell = glib::name_owner(own, shell_name);
        if (!shell) {
            return own;
        }
        // Kept for the life of the process: signals may arrive while it exits.
        auto follow = [&](const char* member, const char* parameters, glib::Subscription::Handler handler) {
            new glib::Subscription(own, {*shell, interface_name, member, object_path, parameters},
                                   std::move(handler));
        };
        follow("ClipboardChanged", "(uas)", [](GVariant*) { on_clipboard_changed(); });
        follow("Accelerator", "(u)", on_accelerator);
        follow("Ready", "()", [](GVariant*) { on_ready(); });
        follow("TrayActivated", "(s)", on_tray_activated);
        return own;
    }();
    return connection;
}

// The reply of a method of the extension, or nothing; `error_name` gets the D-Bus error's name.
glib::Variant call(const char* method, GVariant* args, const char* reply_type,
                   std::string* error_name = nullptr) {
    auto reply = glib::call(bus(), extension, method, args, reply_type, 5000, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                            error_name);
    return reply ? std::move(*reply) : glib::Variant();
}

bool answer_of(const glib::Variant& reply) {
    return reply && g_variant_get_boolean(reply.child(0).get()) != FALSE;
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

// The text or bytes of a "(bs)" / "(bay)" answer: nothing when the shell found none.
std::optional<std::string> item_of(const glib::Variant& reply) {
    if (!reply || g_variant_get_boolean(reply.child(0).get()) == FALSE) {
        return std::nullopt;
    }
    const glib::Variant data = reply.child(1);
    if (data.is("s")) {
        return std::string(g_variant_get_string(data.get(), nullptr));
    }
    gsize size = 0;
    const void* bytes = g_variant_get_fixed_array(data.get(), &size, 1);
    if (size == 0) {
        return std::nullopt;
    }
    return std::string(static_cast<const char*>(bytes), size);
}

std::optional<Rect> rect_of(const glib::Variant& reply) {
    if (!reply) {
        return std::nullopt;
    }
    gint32 x = 0;
    gint32 y = 0;
    gint32 width = 0;
    gint32 height = 0;
    g_variant_get(reply.get(), "((iiii))", &x, &y, &width, &height);
    return Rect{static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                static_cast<double>(height)};
}

std::optional<std::string> string_of(const glib::Variant& reply) {
    if (!reply) {
        return std::nullopt;
    }
    return std::string(g_variant_get_string(reply.child(0).get(), nullptr));
}

} // namespace

bool offered() {
    static const bool answer = [] {
        // Before our name is ours the extension refuses us, which still says it is there.
        std::string error;
        const bool yes = call("Version", nullptr, "(u)", &error) || error == access_denied;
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
    if (const auto reply = call("ClipboardTypes", nullptr, "(as)")) {
        const glib::Variant list = reply.child(0);
        const gsize count = g_variant_n_children(list.get());
        types.reserve(count);
        for (gsize i = 0; i < count; ++i) {
            types.emplace_back(g_variant_get_string(list.child(i).get(), nullptr));
        }
    }
    return types;
}

std::optional<std::string> read_text() {
    return item_of(call("ClipboardText", nullptr, "(bs)"));
}

std::optional<std::string> read_png() {
    return item_of(call("ClipboardPng", nullptr, "(bay)"));
}

bool write_text(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) == FALSE) {
        return false;
    }
    return static_cast<bool>(call("SetClipboardText", g_variant_new("(s)", text.c_str()), "()"));
}

bool write_png(const std::string& png) {
    GVariant* data = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, png.data(), png.size(), 1);
    return static_cast<bool>(call("SetClipboardPng", g_variant_new_tuple(&data, 1), "()"));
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
    const auto reply =
        call("GrabAccelerator", g_variant_new("(s)", accelerator_of(hotkey).c_str()), "(u)", &error);
    if (!reply && error == access_denied) {
        std::scoped_lock lock(s.mutex);
        s.waiting.push_back(hotkey);
        return {};
    }
    if (!reply) {
        return std::unexpected("l'estensione di GNOME Shell non ha risposto");
    }
    const guint32 action = g_variant_get_uint32(reply.child(0).get());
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
        call("UngrabAccelerator", g_variant_new("(u)", *action), "()");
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

bool press(std::uint32_t evdev_key, bool control, bool shift) {
    return static_cast<bool>(
        call("PostKey",
             g_variant_new("(ubb)", evdev_key, static_cast<gboolean>(control), static_cast<gboolean>(shift)),
             "()"));
}

std::optional<std::string> focused_window_class() {
    auto name = string_of(call("FocusedWindowClass", nullptr, "(s)"));
    if (name && name->empty()) {
        return std::nullopt;
    }
    return name;
}

void show_window(const std::string& title) {
    glib::call_async(bus(), extension, "ShowWindow", g_variant_new("(s)", title.c_str()), "(b)",
                     [](std::expected<glib::Variant, std::string> reply) {
                         if (!reply) {
                             std::fprintf(stderr, "[brumeta] GNOME Shell non ha centrato il pannello: %s\n",
                                          reply.error().c_str());
                         }
                     });
}

void set_tray(const std::string& model_json) {
    glib::call_async(bus(), extension, "SetTray", g_variant_new("(s)", model_json.c_str()), "()",
                     [](std::expected<glib::Variant, std::string> reply) {
                         if (!reply) {
                             std::fprintf(stderr,
                                          "[brumeta] GNOME Shell non mostra l'icona nella barra: %s\n",
                                          reply.error().c_str());
                         }
                     });
}

void on_tray_choice(std::function<void(const std::string& item_id)> choose) {
    auto& s = state();
    bus();
    std::scoped_lock lock(s.mutex);
    s.on_tray_choice = std::move(choose);
}

void on_extension_ready(std::function<void()> again) {
    auto& s = state();
    bus();
    std::scoped_lock lock(s.mutex);
    s.on_ready = std::move(again);
}

std::optional<std::string> windows_json() {
    return string_of(call("Windows", nullptr, "(s)"));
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
