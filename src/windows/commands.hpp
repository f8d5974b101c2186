// Commands of the settings window and of the application's lifetime.
#pragma once

#include "command/args.hpp"

namespace brumeta::windows::commands {

command::Result open_settings(const command::Reader& args);  // open_settings
command::Result close_settings(const command::Reader& args); // close_settings_window
command::Result quit_app(const command::Reader& args);       // quit_app: ends the process, status 0

} // namespace brumeta::windows::commands
