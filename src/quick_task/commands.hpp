// Command handlers of quick task capture.
#pragma once

#include <span>

#include "command/row.hpp"

namespace brumeta::quick_task::commands {

// The module's rows of the command table.
std::span<const command::Row> rows();

command::Result capture(const command::Reader& args);
command::Result recent(const command::Reader& args);
command::Result destination(const command::Reader& args);

} // namespace brumeta::quick_task::commands
