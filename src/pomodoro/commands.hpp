// Command handlers of the pomodoro timer.
#pragma once

#include <span>

#include "command/row.hpp"

namespace brumeta::pomodoro::commands {

// The module's rows of the command table.
std::span<const command::Row> rows();

command::Result start(const command::Reader& args);
command::Result stop(const command::Reader& args);
command::Result status(const command::Reader& args);
command::Result get_settings(const command::Reader& args);
command::Result set_settings(const command::Reader& args);
command::Result stats(const command::Reader& args);

} // namespace brumeta::pomodoro::commands
