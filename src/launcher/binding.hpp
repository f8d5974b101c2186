// The launcher's hotkey: a stored spec, else Command+Space with Option+Space as fallback,
// and the texts of whichever combination is active.
#pragma once

#include <optional>
#include <string>

#include "hotkeys/hotkey_spec.hpp"

namespace brumeta::launcher {

HotkeySpec default_hotkey();  // Command+Space
HotkeySpec fallback_hotkey(); // Option+Space

// The stored spec, or nothing when none is stored or it is unreadable.
std::optional<HotkeySpec> stored_hotkey();
// What the settings view shows: the stored spec, else the default (even when the fallback is active).
HotkeySpec configured_hotkey();

// Drops the launcher's hotkey and, when enabled, rebuilds the indexes and registers the first
// candidate that the facility accepts.
void sync(bool enabled);

// Display label and accelerator of the registered hotkey; empty while none is registered.
std::string active_hotkey_label();
std::string active_hotkey_accelerator();

} // namespace brumeta::launcher
