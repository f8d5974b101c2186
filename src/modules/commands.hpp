// Commands of the module registry.
#pragma once

#include "command/args.hpp"

namespace brumeta::modules::commands {

command::Result list(const command::Reader& args);        // list_modules
command::Result set_enabled(const command::Reader& args); // set_module_enabled

} // namespace brumeta::modules::commands
