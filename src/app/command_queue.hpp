// The views' commands, one at a time in the order they arrive, without holding up the UI loop:
// a command that waits on something outside the process runs on a thread of its own, and the
// commands that arrive meanwhile wait behind it (window requests excepted, see command::Runs).
#pragma once

#include <functional>
#include <string>

#include "app/dispatcher.hpp"

namespace brumeta::app {

// The outcome of one command: nullopt when no such command exists.
using Answer = std::function<void(std::optional<CommandResult>)>;

// Runs the command `name` once those before it are done and calls `answer` exactly once with
// its outcome: at once when nothing is waiting, otherwise later, posted to the UI loop. `answer`
// is called and released on the UI loop only. Called on the UI loop.
void submit(const std::string& name, const Json& args, Answer answer);
// The same for a command that need not be in the table (tests run their own).
void submit(const Command& command, const Json& args, Answer answer);

} // namespace brumeta::app
