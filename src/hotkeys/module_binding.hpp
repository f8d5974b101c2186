// How each module with a global hotkey binds it: its stored spec or default, the panel it
// toggles, and the re-registration done whenever the module is synchronised.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hotkeys/hotkey_spec.hpp"

namespace brumeta::binding {

struct ModuleBinding {
    std::string_view module_id;
    std::string_view setting_key;
    HotkeySpec default_spec;
    std::optional<std::string_view> panel_label; // panel modules only
    std::string_view opened_event;               // "<label>://opened" for panel modules
    std::string_view log_prefix;                 // written before the facility's error text
};

// The eight modules with one hotkey each (the window manager binds one per action apart).
std::span<const ModuleBinding> table();
const ModuleBinding* find(std::string_view module_id);

// Hooks of the modules whose work goes beyond a panel; a module fills its own at start-up.
struct ModuleHooks {
    std::function<void(bool enabled)> first_step; // runs before the hotkey is dropped
    std::function<void()> before_register;        // while enabled, before any hotkey work
    std::function<void()> hotkey_action;          // panel modules toggle their panel instead
    std::function<void()> last_step;              // runs after registration while enabled
    std::function<void()> on_disable;             // runs when synchronised off
};
void set_hooks(std::string_view module_id, ModuleHooks hooks);
ModuleHooks hooks_of(std::string_view module_id);

// The stored spec when present and readable, otherwise the module's default.
HotkeySpec stored_hotkey(const ModuleBinding& binding);

// Drops the module's hotkey and, when enabled, registers it again (launcher excluded).
void sync(const ModuleBinding& binding, bool enabled);

// Hides a visible panel; otherwise centres, shows and focuses it, then announces it.
void toggle_window(const ModuleBinding& binding);

void hide_window(const ModuleBinding& binding);

// Stores the spec, then re-synchronises the module with its current flag.
std::expected<void, std::string> set_hotkey(const ModuleBinding& binding, const HotkeySpec& spec);

} // namespace brumeta::binding
