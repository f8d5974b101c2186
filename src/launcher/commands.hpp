// Commands of the launcher (its hotkey commands are generated from its row).
#pragma once

#include "command/args.hpp"

namespace brumeta::launcher::commands {

command::Result get_hotkey_label(const command::Reader& args); // launcher_get_hotkey_label
command::Result search(const command::Reader& args);           // launcher_search
command::Result open(const command::Reader& args);             // launcher_open
command::Result reindex(const command::Reader& args);          // launcher_reindex

} // namespace brumeta::launcher::commands
