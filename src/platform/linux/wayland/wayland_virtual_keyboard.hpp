// Synthetic keys on compositors that offer zwp_virtual_keyboard_v1 (wlroots: Sway, Hyprland…):
// one keyboard of the app's own for the life of the process, with a full US keymap uploaded
// once. The compositor hands the keys to the window with the keyboard focus. Any thread.
#pragma once

#include <cstdint>

namespace brumeta::platform::linux_desktop::virtual_keyboard {

// Whether the keyboard exists. The first call connects to the display named by
// WAYLAND_DISPLAY, creates the keyboard, uploads its keymap and waits until the compositor has
// it (keys sent before that are lost).
bool available();

// Presses and releases the key with this evdev code (linux/input-event-codes.h), with Control
// and Shift held as asked; returns once the compositor has the keys. Nothing without a keyboard.
void press(std::uint32_t evdev_key, bool control, bool shift);

} // namespace brumeta::platform::linux_desktop::virtual_keyboard
