// The desktop shell on GTK 3, on X11 or as a native Wayland client as the session decided:
// start-up, the event loop, and the window operations of the shell seam, each carried to the
// main thread.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <X11/Xlib.h>

#include "platform/linux/glib/bus.hpp"
#include "platform/linux/glib/main_thread.hpp"
#include "platform/linux/services/web_process_environment.hpp"
#include "platform/linux/session/desktop_session.hpp"
#include "platform/linux/session/shell_state.hpp"
#include "platform/linux/shell/app_icon.hpp"
#include "platform/linux/shell/gtk_panel_shape.hpp"
#include "platform/linux/shell/gtk_windows.hpp"
#include "platform/linux/shell/ui_without_egl.hpp"
#include "platform/linux/shell/webkit_bridge.hpp"
#include "platform/linux/x11/display_scale.hpp"
#include "platform/shell.hpp"

namespace brumeta::platform {
namespace linux_desktop {

ShellState& shell_state() {
    // Never destroyed: background threads may still ask for it while the process exits.
    static ShellState& s = *new ShellState;
    return s;
}

ShellWindow* find_window(const std::string& label) {
    for (auto& w : shell_state().windows) {
        if (w->spec.label == label) {
            return w.get();
        }
    }
    return nullptr;
}

namespace {

constexpr guint views_fallback_ms = 300;

// In an X11 session (or with X11 forced) the shell needs that display; say so in one line
// instead of letting GTK fail with its own message.
bool x11_display_reachable() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0') {
        std::fputs(
            "[brumeta] brumeta richiede un display X11 o una sessione Wayland: DISPLAY non e' impostata\n",
            stderr);
        return false;
    }
    Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        std::fprintf(stderr,
                     "[brumeta] brumeta richiede un display X11: impossibile aprire il display \"%s\"\n",
                     name);
        return false;
    }
    XCloseDisplay(display);
    return true;
}

// GDK opens only the backend the session chose; a GDK_BACKEND naming another one would make it
// open none. The variable is left out while GTK connects and put back for the programs the app
// starts.
bool connect_gtk(DisplayProtocol protocol) {
    gdk_set_allowed_backends(protocol == DisplayProtocol::wayland ? "wayland" : "x11");
    const char* inherited = std::getenv("GDK_BACKEND");
    const std::string backend = inherited != nullptr ? inherited : "";
    if (inherited != nullptr) {
        g_unsetenv("GDK_BACKEND");
    }
    const bool connected = gtk_init_check(nullptr, nullptr) != FALSE;
    if (inherited != nullptr) {
        g_setenv("GDK_BACKEND", backend.c_str(), TRUE);
    }
    return connected;
}

void say_no_display(DisplayProtocol protocol) {
    if (protocol == DisplayProtocol::x11) {
        std::fputs("[brumeta] brumeta richiede un display X11: GTK non riesce ad aprirlo\n", stderr);
        return;
    }
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    std::fprintf(
        stderr,
        "[brumeta] brumeta richiede un display X11 o un compositore Wayland raggiungibile: impossibile "
        "collegarsi a \"%s\" (per usare X11 tramite XWayland: %s=1)\n",
        socket != nullptr && *socket != '\0' ? socket : "wayland-0", force_x11_variable);
}

void with_window(const std::string& label, void (*op)(ShellWindow&)) {
    run_on_main([label, op] {
        if (ShellWindow* w = find_window(label)) {
            op(*w);
        }
    });
}

template <typename T>
std::optional<T> query_window(const std::string& label, std::optional<T> (*op)(ShellWindow&)) {
    return call_on_main<T>([label, op]() -> std::optional<T> {
        ShellWindow* w = find_window(label);
        return w != nullptr ? op(*w) : std::nullopt;
    });
}

} // namespace
} // namespace linux_desktop

namespace {

// GLib's shared session connection, which the tray's libraries use: connecting takes a few round
// trips that run on GLib's own thread while GTK and the windows start. Set on the main thread
// once it is ready (and kept for good); until then nothing of ours uses it.
GDBusConnection*& tray_bus() {
    static GDBusConnection* bus = nullptr;
    return bus;
}

void start_tray_bus() {
    g_bus_get(
        G_BUS_TYPE_SESSION, nullptr,
        +[](GObject*, GAsyncResult* result, gpointer) { tray_bus() = g_bus_get_finish(result, nullptr); },
        nullptr);
}

void flush_tray_bus() {
    if (GDBusConnection* bus = tray_bus()) {
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    }
}

} // namespace

namespace shell {

using namespace linux_desktop;

int run(const std::vector<WindowSpec>& windows, Callbacks callbacks) {
    mark_main_thread();
    // The one decision on the display protocol: every desktop seam follows it.
    const DisplayProtocol protocol = session_choice().protocol;
    if (protocol == DisplayProtocol::x11 && !x11_display_reachable()) {
        return 1;
    }
    leave_egl_out_of_this_process();
    prepare_web_process_environment();
    start_tray_bus();
    g_set_prgname("brumeta");
    if (!connect_gtk(protocol)) {
        ui_egl_survived();
        say_no_display(protocol);
        return 1;
    }
    // The same picture as the tray icon, for every window.
    if (const auto themed = installed_app_icon()) {
        gtk_icon_theme_append_search_path(gtk_icon_theme_get_default(), themed->theme_path.c_str());
        gtk_window_set_default_icon_name(themed->name.c_str());
    } else if (const auto& icon = app_icon_path(); !icon.empty()) {
        gtk_window_set_default_icon_from_file(icon.c_str(), nullptr);
    }
    auto& state = shell_state();
    state.callbacks = std::move(callbacks);
    for (const auto& spec : windows) {
        auto w = std::make_unique<ShellWindow>();
        w->spec = spec;
        state.windows.push_back(std::move(w));
    }
    for (auto& w : state.windows) {
        create_window(*w);
    }
    follow_compositing();
    if (!state.windows.empty()) {
        set_display_scale(scale_of(*state.windows.front()));
    }
    // Requests posted from threads that setup starts run once the loop does.
    set_main_loop_alive(true);
    if (state.callbacks.setup) {
        auto ready = state.callbacks.setup();
        if (!ready) {
            set_main_loop_alive(false);
            ui_egl_survived(); // it never got as far as EGL
            std::fprintf(stderr, "[brumeta] %s\n", ready.error().c_str());
            return 1;
        }
    }
    // The web engine starts once the tray has had its turn (it tells us when it is on the
    // panel or has fallen back), or after a short wait when there is no tray at all.
    g_timeout_add(
        views_fallback_ms,
        +[](gpointer) -> gboolean {
            create_views_soon();
            return G_SOURCE_REMOVE;
        },
        nullptr);
    if (!state.exit_requested) {
        gtk_main();
    }
    set_main_loop_alive(false);
    ui_egl_survived();
    for (auto& w : state.windows) {
        gtk_widget_hide(GTK_WIDGET(w->window));
    }
    // Answers still queued on the session bus (the tray menu's reply to the very click on "Esci",
    // a remote command's answer) go out before the process does; otherwise their senders get none.
    flush_tray_bus();
    glib::flush_session_bus();
    return state.exit_status;
}

bool exists(const std::string& label) {
    return call_on_main<bool>([label]() -> std::optional<bool> { return find_window(label) != nullptr; })
        .value_or(false);
}

std::optional<bool> is_visible(const std::string& label) {
    return query_window<bool>(label, [](ShellWindow& w) -> std::optional<bool> { return w.wanted_visible; });
}

void show(const std::string& label) {
    with_window(label, show_window);
}
void hide(const std::string& label) {
    with_window(label, hide_window);
}
void focus(const std::string& label) {
    with_window(label, focus_window);
}
void center(const std::string& label) {
    with_window(label, center_window);
}

std::optional<Point> outer_position(const std::string& label) {
    return query_window<Point>(label, [](ShellWindow& w) -> std::optional<Point> {
        const Rect f = frame_of(w);
        const double scale = scale_of(w);
        return Point{f.x * scale, f.y * scale};
    });
}

std::optional<Size> outer_size(const std::string& label) {
    return query_window<Size>(label, [](ShellWindow& w) -> std::optional<Size> {
        const Rect f = frame_of(w);
        const double scale = scale_of(w);
        return Size{f.width * scale, f.height * scale};
    });
}

std::optional<double> scale_factor(const std::string& label) {
    return query_window<double>(label,
                                [](ShellWindow& w) -> std::optional<double> { return double(scale_of(w)); });
}

void emit(const std::string& event, const Json& payload, const std::optional<std::string>& target) {
    run_on_main([script = event_script(event, payload), target] {
        for (auto& w : shell_state().windows) {
            if (!target || w->spec.label == *target) {
                run_in_page(*w, script);
            }
        }
    });
}

void post(std::function<void()> task) {
    post_to_main(std::move(task));
}

void post_after(std::chrono::milliseconds delay, std::function<void()> task) {
    post_to_main_after(delay, std::move(task));
}

void exit(int status) {
    run_on_main([status] {
        auto& state = shell_state();
        if (state.exit_requested) {
            return;
        }
        state.exit_requested = true;
        state.exit_status = status;
        if (gtk_main_level() > 0) {
            gtk_main_quit();
        }
    });
}

void set_image_folder(const std::filesystem::path& folder) {
    run_on_main([folder] { shell_state().image_folder = folder; });
}

void set_accessory_policy() {
    // No task-bar or pager entry for any window; there is no application menu to hide on X11.
    run_on_main([] {
        for (auto& w : shell_state().windows) {
            gtk_window_set_skip_taskbar_hint(w->window, TRUE);
            gtk_window_set_skip_pager_hint(w->window, TRUE);
        }
    });
}

} // namespace shell
} // namespace brumeta::platform
