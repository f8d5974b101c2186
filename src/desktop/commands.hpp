// Commands of the desktop notices.
#pragma once

#include "command/args.hpp"

namespace brumeta::desktop::commands {

// The lines for the top of the settings window (array of strings, maybe empty).
command::Result get_notices(const command::Reader& args);

// What works on this desktop: one row per capability (id, name, status, detail, lines).
command::Result get_capabilities(const command::Reader& args);

} // namespace brumeta::desktop::commands
