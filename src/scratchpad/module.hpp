// The dev scratchpad module's row and synchronisation.
#pragma once

#include "modules/module.hpp"

namespace brumeta::scratchpad {

const modules::Module& module();

// Drops the module's hotkey and, when enabled, registers it again.
void sync(bool enabled);

} // namespace brumeta::scratchpad
