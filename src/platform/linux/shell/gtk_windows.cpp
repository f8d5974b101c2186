// Window machinery. A shown window whose page has not rendered yet stays unmapped until the
// page says it is ready (or a short fallback passes): mapping a view that is still loading
// can stall the UI thread for half a second.
#include "platform/linux/shell/gtk_windows.hpp"
#include "platform/linux/shell/webkit_api.hpp"

#include <cstdio>
#include <utility>

#include "platform/linux/session/desktop_backend.hpp"
#include "platform/linux/shell/gtk_file_drop.hpp"
#include "platform/linux/shell/gtk_panel_shape.hpp"
#include "platform/linux/shell/web_process_release.hpp"
#include "platform/linux/shell/webkit_bridge.hpp"

namespace brumeta::platform::linux_desktop {
namespace {

constexpr guint map_fallback_ms = 150;

GdkRectangle main_workarea() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    GdkRectangle area{0, 0, 1280, 800};
    if (monitor != nullptr) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    return area;
}

gboolean on_delete(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer data) {
    auto& w = *static_cast<ShellWindow*>(data);
    const auto& handler = shell_state().callbacks.on_window_event;
    if (handler) {
        handler(w.spec.label, shell::WindowEvent::close_requested);
    }
    // Windows live as long as the process: a close request that the core does not turn into
    // a hide (the scratchpad's close button) hides the window all the same.
    hide_window(w);
    return TRUE;
}

gboolean on_focus_out(GtkWidget* /*widget*/, GdkEventFocus* /*event*/, gpointer data) {
    auto& w = *static_cast<ShellWindow*>(data);
    if (!w.wanted_visible || w.map_pending || shell_surfaces().focus_still_inside(w)) {
        return FALSE;
    }
    const auto& handler = shell_state().callbacks.on_window_event;
    if (handler && handler(w.spec.label, shell::WindowEvent::focus_lost) != shell::WindowEventAction::none) {
        hide_window(w);
    }
    return FALSE;
}

void give_focus(ShellWindow& w) {
    w.focus_pending = false;
    shell_surfaces().present(w);
}

void map_now(ShellWindow& w) {
    // A view mapped before its new web process has drawn anything makes WebKit wait for that
    // process on this thread, up to half a second (one show in six after an idle release,
    // measured). The window comes with its background only, takes the focus and holds the keys;
    // the view joins it once the page is ready.
    if (w.view != nullptr && !w.page_ready && w.process_starting) {
        gtk_widget_hide(GTK_WIDGET(w.view));
        w.view_held_back = true;
    }
    if (w.map_fallback != 0) {
        g_source_remove(w.map_fallback);
        w.map_fallback = 0;
    }
    w.map_pending = false;
    if (w.position) {
        shell_surfaces().move(w, w.position->x, w.position->y);
    }
    shell_surfaces().before_map(w);
    gtk_widget_show(GTK_WIDGET(w.window));
    if (w.focus_pending) {
        give_focus(w);
    }
}

// The window manager's frame is known only once the window is mapped: learn its size then, and
// centre again if the first centring had to leave it out.
gboolean on_map_event(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer data) {
    auto& w = *static_cast<ShellWindow*>(data);
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(w.window));
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk_window, &frame);
    w.decoration = {frame.width - gdk_window_get_width(gdk_window),
                    frame.height - gdk_window_get_height(gdk_window)};
    if (std::exchange(w.centre_when_mapped, false) && (w.decoration.x != 0 || w.decoration.y != 0)) {
        center_window(w);
    }
    return FALSE;
}

// A panel is shown as soon as its page is ready, or after a short wait even if it is not; a
// person who types right after the hotkey must not lose the first letters to a page that
// cannot take them yet, so they are held here and handed over when it can.
gboolean on_key_event(GtkWidget* /*widget*/, GdkEvent* event, gpointer data) {
    constexpr std::size_t most_held = 256;
    auto& w = *static_cast<ShellWindow*>(data);
    if (w.view == nullptr || w.page_ready) {
        return FALSE;
    }
    if (w.held_keys.size() < most_held) {
        w.held_keys.push_back(gdk_event_copy(event));
    }
    return TRUE;
}

gboolean on_map_fallback(gpointer data) {
    auto& w = *static_cast<ShellWindow*>(data);
    w.map_fallback = 0;
    if (w.map_pending) {
        map_now(w);
    }
    return G_SOURCE_REMOVE;
}

} // namespace

void create_window(ShellWindow& w) {
    const auto& spec = w.spec;
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    w.window = GTK_WINDOW(widget);
    gtk_window_set_title(w.window, spec.title.c_str());
    // The role names the window for the window manager and for scripts (xprop WM_WINDOW_ROLE).
    gtk_window_set_role(w.window, spec.label.c_str());
    gtk_window_set_default_size(w.window, spec.width, spec.height);
    gtk_window_set_resizable(w.window, spec.resizable ? TRUE : FALSE);
    gtk_window_set_decorated(w.window, spec.decorations ? TRUE : FALSE);
    gtk_window_set_keep_above(w.window, spec.always_on_top ? TRUE : FALSE);
    gtk_window_set_skip_taskbar_hint(w.window, TRUE);
    gtk_window_set_skip_pager_hint(w.window, TRUE);
    if (spec.min_width > 0 || spec.min_height > 0) {
        // Only the size hints are set; GDK reads the gravity only with GDK_HINT_WIN_GRAVITY.
        GdkGeometry hints{}; // NOLINT(bugprone-invalid-enum-default-initialization)
        hints.min_width = spec.min_width;
        hints.min_height = spec.min_height;
        gtk_window_set_geometry_hints(w.window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    }

    if (!spec.resizable) {
        // A fixed window takes exactly its size, whatever its content asks for.
        gtk_widget_set_size_request(widget, spec.width, spec.height);
    }
    GdkScreen* screen = gtk_widget_get_screen(widget);
    GdkVisual* rgba = gdk_screen_get_rgba_visual(screen);
    // Without a compositor a transparent window shows black where the page is transparent.
    if (spec.transparent && rgba != nullptr && gdk_screen_is_composited(screen)) {
        gtk_widget_set_visual(widget, rgba);
        gtk_widget_set_app_paintable(widget, TRUE);
    }

    shell_surfaces().prepare(w);
    g_signal_connect(widget, "delete-event", G_CALLBACK(on_delete), &w);
    g_signal_connect(widget, "focus-out-event", G_CALLBACK(on_focus_out), &w);
    g_signal_connect(widget, "map-event", G_CALLBACK(on_map_event), &w);
    g_signal_connect(widget, "key-press-event", G_CALLBACK(on_key_event), &w);
    g_signal_connect(widget, "key-release-event", G_CALLBACK(on_key_event), &w);
    gtk_widget_realize(widget);
    center_window(w);
}

void ensure_views() {
    auto& state = shell_state();
    if (state.views_created) {
        return;
    }
    state.views_created = true;
    if (auto loaded = load_webkit(); !loaded) {
        // No window can show anything: a broken installation, not something to live with.
        std::fprintf(stderr, "[brumeta] %s\n", loaded.error().c_str());
        shell::exit(1);
        return;
    }
    for (auto& w : state.windows) {
        create_view(*w);
        GtkWidget* view = GTK_WIDGET(w->view);
        // A window given the screen's RGBA visual shows the page's transparent pixels as such
        // (on Wayland that visual is the system one too: the window's own flag says it).
        if (gtk_widget_get_app_paintable(GTK_WIDGET(w->window)) != FALSE) {
            const GdkRGBA clear{0, 0, 0, 0};
            wk().webkit_web_view_set_background_color(w->view, &clear);
        }
        gtk_container_add(GTK_CONTAINER(w->window), view);
        gtk_widget_show(view);
        if (w->spec.accepts_file_drops) {
            accept_file_drops(*w);
        }
    }
    windows_shown_changed();
}

void create_views_soon() {
    if (shell_state().views_created) {
        return;
    }
    g_idle_add(
        +[](gpointer) -> gboolean {
            ensure_views();
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

void show_window(ShellWindow& w) {
    if (w.wanted_visible) {
        return;
    }
    w.wanted_visible = true;
    windows_shown_changed();
    ensure_views();
    w.process_starting = !web_process_running();
    load_page(w);
    if (w.page_ready) {
        map_now(w);
        return;
    }
    w.map_pending = true;
    if (w.map_fallback == 0) {
        w.map_fallback = g_timeout_add(map_fallback_ms, on_map_fallback, &w);
    }
}

void hide_window(ShellWindow& w) {
    w.wanted_visible = false;
    windows_shown_changed();
    drop_held_keys(w);
    w.focus_pending = false;
    w.map_pending = false;
    if (w.map_fallback != 0) {
        g_source_remove(w.map_fallback);
        w.map_fallback = 0;
    }
    if (gtk_widget_get_visible(GTK_WIDGET(w.window))) {
        // Shown again where it was left, as the settings window must not jump back to the centre.
        GdkPoint where{};
        gtk_window_get_position(w.window, &where.x, &where.y);
        w.position = where;
        gtk_widget_hide(GTK_WIDGET(w.window));
    }
}

void focus_window(ShellWindow& w) {
    if (!w.wanted_visible) {
        return;
    }
    if (w.map_pending) {
        w.focus_pending = true;
        return;
    }
    give_focus(w);
}

void center_window(ShellWindow& w) {
    const GdkRectangle area = main_workarea();
    const Rect frame = frame_of(w);
    GdkPoint where{area.x + (area.width - static_cast<int>(frame.width)) / 2,
                   area.y + (area.height - static_cast<int>(frame.height)) / 2};
    w.position = where;
    const bool mapped = gtk_widget_get_mapped(GTK_WIDGET(w.window));
    w.centre_when_mapped = !mapped;
    if (gtk_widget_get_visible(GTK_WIDGET(w.window))) {
        shell_surfaces().move(w, where.x, where.y);
    }
}

void reveal_view(ShellWindow& w) {
    w.process_starting = false;
    if (std::exchange(w.view_held_back, false)) {
        gtk_widget_show(GTK_WIDGET(w.view));
        gtk_widget_grab_focus(GTK_WIDGET(w.view));
    }
}

void page_became_ready(ShellWindow& w) {
    reveal_view(w);
    if (w.map_pending) {
        map_now(w);
    }
    deliver_held_keys(w);
}

void deliver_held_keys(ShellWindow& w) {
    // Through GTK's own dispatch: the window passes them on to the view, which has the focus.
    for (GdkEvent* event : std::exchange(w.held_keys, {})) {
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
}

void drop_held_keys(ShellWindow& w) {
    for (GdkEvent* event : std::exchange(w.held_keys, {})) {
        gdk_event_free(event);
    }
}

Rect frame_of(const ShellWindow& w) {
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(w.window));
    if (gdk_window != nullptr && gtk_widget_get_mapped(GTK_WIDGET(w.window))) {
        GdkRectangle frame{};
        gdk_window_get_frame_extents(gdk_window, &frame);
        return {static_cast<double>(frame.x), static_cast<double>(frame.y), static_cast<double>(frame.width),
                static_cast<double>(frame.height)};
    }
    int width = w.spec.width;
    int height = w.spec.height;
    gtk_window_get_size(w.window, &width, &height);
    const GdkPoint where = w.position.value_or(GdkPoint{0, 0});
    return {static_cast<double>(where.x), static_cast<double>(where.y),
            static_cast<double>(width + w.decoration.x), static_cast<double>(height + w.decoration.y)};
}

int scale_of(const ShellWindow& w) {
    return gtk_widget_get_scale_factor(GTK_WIDGET(w.window));
}

bool point_on_our_windows(double x, double y) {
    for (const auto& w : shell_state().windows) {
        if (!gtk_widget_get_mapped(GTK_WIDGET(w->window))) {
            continue;
        }
        const Rect f = frame_of(*w);
        // Beside a panel's surface the click went to the window beneath.
        if (x >= f.x && x < f.x + f.width && y >= f.y && y < f.y + f.height &&
            takes_clicks_at(*w, x - f.x, y - f.y)) {
            return true;
        }
    }
    return false;
}

} // namespace brumeta::platform::linux_desktop
