// The shell's windows as a native Wayland client. Where the compositor offers layer-shell
// (wlroots compositors, KWin), each panel is a surface on the overlay layer, centred by the
// compositor, that takes the keyboard when it maps and gives it up when the person clicks
// elsewhere (on-demand), which hides it as losing the focus does on X11. Elsewhere (GNOME), and
// for the decorated windows (settings, scratchpad), windows are ordinary top-level windows,
// presented with the activation token of the request that showed them when there is one:
// without it a compositor may refuse a window raised from the background the focus. Wayland
// clients cannot place their top-level windows; the compositor does.
#include <string>
#include <utility>

#include <gdk/gdkwayland.h>
#include <gtk-layer-shell/gtk-layer-shell.h>

#include "platform/linux/compositors/gnome_shell_extension.hpp"
#include "platform/linux/session/desktop_backend.hpp"
#include "platform/linux/session/shell_state.hpp"

namespace brumeta::platform {
namespace {

using linux_desktop::ShellWindow;

// The first layer-shell version with on-demand keyboard interactivity.
constexpr guint on_demand_version = 4;

std::string& pending_token() {
    static std::string& token = *new std::string;
    return token;
}

// Undecorated windows are the panels; the decorated ones behave as application windows.
bool is_panel(const ShellWindow& w) {
    return !w.spec.decorations;
}

void prepare_layer(ShellWindow& w) {
    if (!is_panel(w)) {
        return;
    }
    gtk_layer_init_for_window(w.window);
    gtk_layer_set_layer(w.window, GTK_LAYER_SHELL_LAYER_OVERLAY);
    gtk_layer_set_namespace(w.window, ("brumeta-" + w.spec.label).c_str());
    // No anchor: the compositor centres the surface on the output. With on-demand keyboard
    // interactivity the compositor gives it the keyboard on map and takes it back when the
    // person clicks elsewhere; older compositors only know exclusive focus.
    gtk_layer_set_keyboard_mode(w.window, gtk_layer_get_protocol_version() >= on_demand_version
                                              ? GTK_LAYER_SHELL_KEYBOARD_MODE_ON_DEMAND
                                              : GTK_LAYER_SHELL_KEYBOARD_MODE_EXCLUSIVE);
}

void prepare_toplevel(ShellWindow& /*w*/) {}

bool focus_never_stays(ShellWindow& /*w*/) {
    return false;
}

void nothing_before_map(ShellWindow& /*w*/) {}

void present(ShellWindow& w) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w.window));
    if (auto token = std::exchange(pending_token(), {}); !token.empty() && GDK_IS_WAYLAND_DISPLAY(display)) {
        gdk_wayland_display_set_startup_notification_id(display, token.c_str());
    }
    gtk_window_present(w.window);
}

// A panel gets the keyboard from the compositor when it maps; asking for an activation as
// well would only be refused (there is no input event of ours to vouch for it).
void present_layer(ShellWindow& w) {
    if (!is_panel(w)) {
        present(w);
    }
}

void compositor_places(ShellWindow& /*w*/, int /*x*/, int /*y*/) {}

// On GNOME, brumeta's shell extension centres a panel on the monitor with the pointer and
// activates it once the shell has it.
void present_through_shell(ShellWindow& w) {
    present(w);
    if (is_panel(w)) {
        linux_desktop::gnome_extension::show_window(w.spec.title);
    }
}

} // namespace

bool linux_desktop::layer_shell_offered() {
    return gtk_layer_is_supported() != FALSE;
}

void linux_desktop::use_activation_token(const std::string& token) {
    pending_token() = token;
}

const linux_desktop::ShellSurfaceBackend linux_desktop::wayland_layer_shell_surfaces = {
    .means = "layer-shell",
    .prepare = prepare_layer,
    .focus_still_inside = focus_never_stays,
    .before_map = nothing_before_map,
    .present = present_layer,
    .move = compositor_places,
};

const linux_desktop::ShellSurfaceBackend linux_desktop::wayland_toplevel_surfaces = {
    .means = "xdg-toplevel",
    .prepare = prepare_toplevel,
    .focus_still_inside = focus_never_stays,
    .before_map = nothing_before_map,
    .present = present,
    .move = compositor_places,
};

const linux_desktop::ShellSurfaceBackend linux_desktop::gnome_extension_surfaces = {
    .means = "gnome-shell-extension",
    .prepare = prepare_toplevel,
    .focus_still_inside = focus_never_stays,
    .before_map = nothing_before_map,
    .present = present_through_shell,
    .move = compositor_places,
};

} // namespace brumeta::platform
