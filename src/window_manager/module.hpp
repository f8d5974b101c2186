// The window manager's row and synchronisation: one hotkey per window action.
#pragma once

#include <string_view>

#include "hotkeys/hotkey_spec.hpp"
#include "modules/module.hpp"

namespace brumeta::window_manager {

const modules::Module& module();

// "window_manager.hotkey." followed by the action.
std::string hotkey_setting_key(std::string_view action);

// The stored spec of the action, or its default when none is stored or it is unreadable.
HotkeySpec hotkey_for(std::string_view action);

// Drops the module's hotkeys and, when enabled, registers one per action (a taken one writes
// its line and the others still register). Main thread.
void sync(bool enabled);

} // namespace brumeta::window_manager
