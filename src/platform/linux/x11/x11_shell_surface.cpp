// The shell's windows on X11: ordinary top-level windows that the window manager frames, placed
// by the shell, and given the focus with a fresh server time so that a window raised by a
// hotkey GTK never saw is not refused the focus.
#include <gdk/gdkx.h>

#include "platform/linux/session/desktop_backend.hpp"
#include "platform/linux/session/shell_state.hpp"

namespace brumeta::platform {
namespace {

using linux_desktop::ShellWindow;

// Whether the input focus is `ours` or a window inside it.
bool focus_within(Display* display, ::Window ours) {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    while (focus != None && focus != PointerRoot) {
        if (focus == ours) {
            return true;
        }
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, focus, &root, &parent, &children, &count) == 0) {
            return false;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root) {
            return false;
        }
        focus = parent;
    }
    return false;
}

// While a keyboard grab is active (our own hotkey press, a menu of another client), X sends
// a focus-out although the focus stays where it was; only a real move of the focus counts.
bool focus_still_inside(ShellWindow& w) {
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(w.window));
    if (gdk_window == nullptr) {
        return false;
    }
    Display* display = GDK_WINDOW_XDISPLAY(gdk_window);
    const ::Window ours = GDK_WINDOW_XID(gdk_window);
    // The focused window belongs to another program and may go away while we walk up from it.
    GdkDisplay* gdk_display = gdk_window_get_display(gdk_window);
    gdk_x11_display_error_trap_push(gdk_display);
    const bool inside = focus_within(display, ours);
    gdk_x11_display_error_trap_pop_ignored(gdk_display);
    return inside;
}

guint32 server_time(GtkWindow* window) {
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    return gdk_window != nullptr ? gdk_x11_get_server_time(gdk_window) : GDK_CURRENT_TIME;
}

void prepare(ShellWindow& /*w*/) {}

// A fresh user time lets the window manager give the new window the focus, although the
// request came from a hotkey GTK never saw.
void before_map(ShellWindow& w) {
    if (GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(w.window))) {
        gdk_x11_window_set_user_time(gdk_window, gdk_x11_get_server_time(gdk_window));
    }
}

void present(ShellWindow& w) {
    gtk_window_present_with_time(w.window, server_time(w.window));
}

void move(ShellWindow& w, int x, int y) {
    gtk_window_move(w.window, x, y);
}

} // namespace

const linux_desktop::ShellSurfaceBackend linux_desktop::x11_shell_surfaces = {
    .means = "x11",
    .prepare = prepare,
    .focus_still_inside = focus_still_inside,
    .before_map = before_map,
    .present = present,
    .move = move,
};

} // namespace brumeta::platform
