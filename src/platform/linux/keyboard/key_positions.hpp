// The keys brumeta posts (the keyboard seam's macOS codes for V and Delete) in the terms the
// Linux backends post them in: an X keysym, looked up in the keymap in use, and the evdev code
// of the US keymap the Wayland virtual keyboard uploads.
#pragma once

#include "platform/keyboard.hpp"

namespace brumeta::platform::linux_desktop {

// The X keysym of a posted key; 0 for a key brumeta never posts.
unsigned long posted_keysym(keyboard::KeyCode mac);

// The evdev code of a posted key on the US layout; 0 for a key brumeta never posts.
unsigned evdev_code(keyboard::KeyCode mac);

} // namespace brumeta::platform::linux_desktop
