// The seven GTK windows: creation, showing, hiding, focus, geometry. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/linux/session/shell_state.hpp"
#include "platform/types.hpp"

namespace brumeta::platform::linux_desktop {

// Creates the window of `spec` hidden and centred, still without its web view.
void create_window(ShellWindow& w);

// Puts a web view in every window, once. The engine's start costs a few hundred milliseconds,
// so the shell does it after setup (the tray first) or when a window first needs its view.
void ensure_views();

// Asks for ensure_views() from the main loop as soon as it is free (main thread).
void create_views_soon();

void show_window(ShellWindow& w);
void hide_window(ShellWindow& w);
void focus_window(ShellWindow& w);
void center_window(ShellWindow& w);

// The page of `w` reported that it has rendered: map the window if a show is waiting for it.
void page_became_ready(ShellWindow& w);
// Puts back a view the window was shown without while its page loaded in a new web process.
void reveal_view(ShellWindow& w);
// Hands the page the keys typed while it was loading, in order.
void deliver_held_keys(ShellWindow& w);
// Forgets them (the window was hidden, or its page is gone).
void drop_held_keys(ShellWindow& w);

// Outer frame (decorations included) in logical pixels, root coordinates.
Rect frame_of(const ShellWindow& w);
int scale_of(const ShellWindow& w);

// True when the global point (logical pixels, root coordinates) lies on one of our mapped windows.
bool point_on_our_windows(double x, double y);

} // namespace brumeta::platform::linux_desktop
