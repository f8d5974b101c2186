// Commands of the snippet expander (its hotkey commands are generated from its row).
#pragma once

#include "command/args.hpp"

namespace brumeta::snippets::commands {

command::Result list(const command::Reader& args);           // snippets_list
command::Result create(const command::Reader& args);         // snippets_create
command::Result delete_snippet(const command::Reader& args); // snippets_delete
command::Result is_paused(const command::Reader& args);      // snippets_is_paused

} // namespace brumeta::snippets::commands
