// Command handlers of quick task capture.
#pragma once

#include "command/args.hpp"

namespace brumeta::quick_task::commands {

command::Result capture(const command::Reader& args);
command::Result recent(const command::Reader& args);

} // namespace brumeta::quick_task::commands
