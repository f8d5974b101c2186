// Pixels per point of the display, as GTK uses it; read by seams that run off the main thread.
#pragma once

namespace brumeta::platform::linux_desktop {

// 1 until the shell has measured it.
int display_scale();
void set_display_scale(int scale);

} // namespace brumeta::platform::linux_desktop
