// Commands of the module registry.
#pragma once

#include "command/args.hpp"

namespace brumeta::modules::commands {

command::Result list(const command::Reader& args);        // list_modules
command::Result set_enabled(const command::Reader& args); // set_module_enabled
// Every hotkey the modules tried to register: in force or not, and why not.
command::Result list_hotkey_states(const command::Reader& args);

} // namespace brumeta::modules::commands
