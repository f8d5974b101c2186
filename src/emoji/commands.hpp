// Command handlers of the emoji picker.
#pragma once

#include <span>

#include "command/row.hpp"

namespace brumeta::emoji::commands {

// The module's rows of the command table.
std::span<const command::Row> rows();

command::Result search(const command::Reader& args);
// Hides the panel, counts the use, then types the symbol (about 100 ms on the main thread).
command::Result insert(const command::Reader& args);

} // namespace brumeta::emoji::commands
