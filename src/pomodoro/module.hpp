// The pomodoro timer module's row and synchronisation.
#pragma once

#include "modules/module.hpp"

namespace brumeta::pomodoro {

const modules::Module& module();

// Drops the module's hotkey; when enabled registers it again and starts the ticker, when
// disabled forgets the running session.
void sync(bool enabled);

} // namespace brumeta::pomodoro
