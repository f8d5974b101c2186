// The commands every module with a hotkey answers alike, generated from the module rows:
// "<prefix>_get_hotkey", "<prefix>_set_hotkey" and, for panels, "<prefix>_hide".
#pragma once

#include <vector>

#include "app/dispatcher.hpp"

namespace brumeta::app {

std::vector<Command> module_hotkey_commands();

} // namespace brumeta::app
