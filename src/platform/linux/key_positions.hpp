// Key positions of the US layout in the three numberings the Linux backends meet: X keycodes
// (evdev + 8), evdev codes (Wayland) and the macOS virtual key codes of the keyboard seam.
#pragma once

#include "platform/keyboard.hpp"

namespace brumeta::platform::linux_desktop {

// Reported for keys that have no macOS counterpart: outside every table, so they reset.
inline constexpr keyboard::KeyCode unknown_key = 0xFFFF;

// The macOS code of an X keycode; unknown_key when there is none.
keyboard::KeyCode mac_code(unsigned x_keycode);

// The X keycode of a macOS code; 0 when there is none.
unsigned x_keycode(keyboard::KeyCode mac);

// The evdev code of a macOS code; 0 when there is none.
unsigned evdev_code(keyboard::KeyCode mac);

} // namespace brumeta::platform::linux_desktop
