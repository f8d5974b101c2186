// Commands of the launcher (its hotkey commands are generated from its row).
#pragma once

#include "command/args.hpp"

namespace brumeta::launcher::commands {

command::Result get_hotkey_label(const command::Reader& args); // launcher_get_hotkey_label

} // namespace brumeta::launcher::commands
