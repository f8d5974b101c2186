// The window manager's row and synchronisation: one hotkey per window action.
#pragma once

#include "modules/module.hpp"

namespace brumeta::window_manager {

const modules::Module& module();

// Drops the module's hotkeys and, when enabled, registers one per action.
void sync(bool enabled);

} // namespace brumeta::window_manager
