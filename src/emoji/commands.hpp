// Command handlers of the emoji picker.
#pragma once

#include "command/args.hpp"

namespace brumeta::emoji::commands {

command::Result search(const command::Reader& args);
// Hides the panel, counts the use, then types the symbol (about 100 ms on the main thread).
command::Result insert(const command::Reader& args);

} // namespace brumeta::emoji::commands
