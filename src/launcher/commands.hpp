// Commands of the launcher (its hotkey commands are generated from its row).
#pragma once

#include <span>

#include "command/row.hpp"

namespace brumeta::launcher::commands {

// The module's rows of the command table.
std::span<const command::Row> rows();

command::Result get_hotkey_label(const command::Reader& args); // launcher_get_hotkey_label
command::Result search(const command::Reader& args);           // launcher_search
command::Result open(const command::Reader& args);             // launcher_open
command::Result get_rank_by_use(const command::Reader& args);  // launcher_get_rank_by_use
command::Result set_rank_by_use(const command::Reader& args);  // launcher_set_rank_by_use
command::Result reindex(const command::Reader& args);          // launcher_reindex

} // namespace brumeta::launcher::commands
