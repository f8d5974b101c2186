// Whether the desktop shows tray icons. The indicator is shown by a StatusNotifier host (the
// watcher on the session bus says whether one is registered) and, failing that, by an XEmbed
// tray manager, the owner of the selection _NET_SYSTEM_TRAY_S<screen>. Both are watched: the
// watcher's name and its host signal on the bus, the selection through GTK's owner-change.
#include <cstdlib>
#include <string>

#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <gtk/gtk.h>

#include "platform/linux/glib/bus.hpp"
#include "platform/linux/session/desktop_backend.hpp"
#include "platform/linux/shell/gnome_shell_tray.hpp"
#include "platform/tray.hpp"

namespace brumeta::platform {
namespace {

namespace glib = linux_desktop::glib;

constexpr const char* watcher_name = "org.kde.StatusNotifierWatcher";
constexpr const char* watcher_path = "/StatusNotifierWatcher";
constexpr const char* watcher_interface = "org.kde.StatusNotifierWatcher";

// Main thread only.
struct HostState {
    bool started = false;
    bool status_notifier = false;
    glib::Subscription host_registrations; // from the watcher that runs now
    bool xembed = false;
    bool reported = false;
    std::string xembed_selection;
    std::function<void(bool)> on_change;
};

HostState& host_state() {
    static auto& s = *new HostState;
    return s;
}

// Where no StatusNotifier host runs, GNOME Shell's top bar shows the icon through our extension.
bool in_top_bar() {
    return linux_desktop::desktop_backend().tray_in_top_bar && !host_state().status_notifier;
}

bool available_now() {
    return host_state().status_notifier || host_state().xembed || in_top_bar();
}

void report() {
    auto& s = host_state();
    linux_desktop::gnome_tray::show_in_top_bar(in_top_bar());
    const bool now = available_now();
    if (now != s.reported) {
        s.reported = now;
        if (s.on_change) {
            auto handler = s.on_change; // it may set another watcher
            handler(now);
        }
    }
}

bool host_registered(GDBusConnection* bus) {
    const auto registered = glib::property(bus, {watcher_name, watcher_path, watcher_interface},
                                           "IsStatusNotifierHostRegistered", "b", 1000);
    return registered && g_variant_get_boolean(registered->get()) != FALSE;
}

void on_watcher_appeared(GDBusConnection* bus, const gchar* /*name*/, const gchar* owner, gpointer /*data*/) {
    auto& s = host_state();
    s.host_registrations = glib::Subscription(
        bus, {owner, watcher_interface, "StatusNotifierHostRegistered", watcher_path, "()"}, [](GVariant*) {
            host_state().status_notifier = true;
            report();
        });
    s.status_notifier = host_registered(bus);
    report();
}

void on_watcher_vanished(GDBusConnection* /*bus*/, const gchar* /*name*/, gpointer /*data*/) {
    host_state().host_registrations.reset();
    host_state().status_notifier = false;
    report();
}

bool xembed_manager_present() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return false;
    }
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    const Atom selection = XInternAtom(x, host_state().xembed_selection.c_str(), False);
    return XGetSelectionOwner(x, selection) != None;
}

void on_xembed_owner_change(GtkClipboard* /*clipboard*/, GdkEvent* /*event*/, gpointer /*data*/) {
    host_state().xembed = xembed_manager_present();
    report();
}

void start() {
    auto& s = host_state();
    if (s.started) {
        return;
    }
    s.started = true;
    GdkDisplay* display = gdk_display_get_default();
    if (display != nullptr && GDK_IS_X11_DISPLAY(display)) {
        s.xembed_selection =
            "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(GDK_DISPLAY_XDISPLAY(display)));
        s.xembed = xembed_manager_present();
        GtkClipboard* selection =
            gtk_clipboard_get_for_display(display, gdk_atom_intern(s.xembed_selection.c_str(), FALSE));
        g_signal_connect(selection, "owner-change", G_CALLBACK(on_xembed_owner_change), nullptr);
    }
    // The state now, then every change from the main loop, on a connection of our own: GLib's
    // shared one may still be setting itself up on another thread at start-up.
    // The state now, then every change from the main loop: the watcher's answer when it appears
    // (at once if it runs), then its registration signals.
    if (GDBusConnection* bus = glib::session_bus()) {
        g_bus_watch_name_on_connection(bus, watcher_name, G_BUS_NAME_WATCHER_FLAGS_NONE, on_watcher_appeared,
                                       on_watcher_vanished, nullptr, nullptr);
        // Kept for the life of the process.
        s.status_notifier = host_registered(bus);
    }
    linux_desktop::gnome_tray::show_in_top_bar(in_top_bar());
    s.reported = available_now();
}

} // namespace

bool tray::host_available() {
    start();
    return available_now();
}

void tray::watch_host(std::function<void(bool available)> on_change) {
    start();
    host_state().on_change = std::move(on_change);
}

} // namespace brumeta::platform
