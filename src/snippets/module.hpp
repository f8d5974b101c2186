// The snippet manager module's row and synchronisation.
#pragma once

#include "modules/module.hpp"

namespace brumeta::snippets {

const modules::Module& module();

// Stores whether expansion is on, drops the module's hotkey and, when enabled, registers it
// again (it pauses and resumes expansion) and starts the key stream if it is not running yet.
void sync(bool enabled);

} // namespace brumeta::snippets
