// Command handlers of the shelf.
#pragma once

#include <span>

#include "command/row.hpp"

namespace brumeta::shelf::commands {

// The module's rows of the command table.
std::span<const command::Row> rows();

command::Result list(const command::Reader& args);
command::Result add_text(const command::Reader& args);
command::Result add_files(const command::Reader& args);
command::Result remove(const command::Reader& args);
command::Result clear(const command::Reader& args);
command::Result reveal(const command::Reader& args);

} // namespace brumeta::shelf::commands
