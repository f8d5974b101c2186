// The X11 display itself: whether it offers what the window manager and the keys need, and the
// geometry of its main monitor.
#pragma once

#include "platform/types.hpp"

namespace brumeta::platform::linux_desktop {

// The server offers XTEST and RECORD. Any thread.
bool x11_is_trusted();
// The RandR primary monitor (else the first) in points. Any thread.
Rect x11_main_display_bounds();

} // namespace brumeta::platform::linux_desktop
