// Commands of the permissions.
#pragma once

#include "command/args.hpp"

namespace brumeta::permissions::commands {

command::Result status(const command::Reader& args);             // get_permission_status
command::Result open_settings_pane(const command::Reader& args); // open_permission_settings

} // namespace brumeta::permissions::commands
