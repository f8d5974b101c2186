// Commands of the module registry.
#pragma once

#include "command/args.hpp"

namespace brumeta::modules::commands {

command::Result list(const command::Reader& args); // list_modules
// list_module_details: per module in registry order, its id, display name and the keys its
// hotkey editor offers.
command::Result details(const command::Reader& args);
command::Result set_enabled(const command::Reader& args); // set_module_enabled
// Every hotkey the modules tried to register: in force or not, and why not.
command::Result list_hotkey_states(const command::Reader& args);

} // namespace brumeta::modules::commands
