// A module's one global hotkey: where it is stored, its default, and how it is registered
// again whenever the module is synchronised.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hotkeys/hotkey_manager.hpp"
#include "hotkeys/hotkey_spec.hpp"

namespace brumeta::hotkeys {

struct ModuleHotkey {
    std::string setting_key;
    HotkeySpec default_spec;
    std::string log_prefix; // written before the facility's error text
};

// The stored spec when present and readable, nothing otherwise.
std::optional<HotkeySpec> stored_spec(std::string_view setting_key);

// The stored spec when present and readable, otherwise the default.
HotkeySpec stored_hotkey(const ModuleHotkey& hotkey);

// Drops the module's hotkeys; when enabled, starts the listener and registers the stored
// hotkey with `action` (an unsupported key registers nothing, silently; a refused one writes
// the module's line). Returns `enabled`, so a module's own last step can follow it.
// Main thread.
bool resync(std::string_view module_id, const ModuleHotkey& hotkey, bool enabled,
            hotkey_manager::Handler action);

} // namespace brumeta::hotkeys
