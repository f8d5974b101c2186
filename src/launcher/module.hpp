// The launcher's row and hotkey: a stored spec, else Command+Space with Option+Space as
// fallback, and the texts of whichever combination is active.
#pragma once

#include <string>

#include "hotkeys/hotkey_spec.hpp"
#include "modules/module.hpp"

namespace brumeta::launcher {

const modules::Module& module();

HotkeySpec default_hotkey();  // Command+Space
HotkeySpec fallback_hotkey(); // Option+Space

// Drops the launcher's hotkey and, when enabled, rebuilds the application index, starts the
// file index's walk in the background (files::reindex_in_background) and registers the first
// candidate that the facility accepts.
void sync(bool enabled);

// Rebuilds the application index, then the file index, on the calling thread.
void reindex_all();

// Display label and accelerator of the registered hotkey; empty while none is registered.
std::string active_hotkey_label();
std::string active_hotkey_accelerator();

} // namespace brumeta::launcher
