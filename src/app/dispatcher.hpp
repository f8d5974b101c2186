// The command surface: one table of named commands. `dispatch` runs one on the calling thread;
// the shell's views reach them through `app::submit` (command_queue.hpp), which keeps them in order.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/args.hpp"
#include "command/row.hpp"

namespace brumeta::app {

using Json = command::Json;
using CommandResult = command::Result;

struct Command {
    std::string name;
    std::function<command::Result(const command::Reader& args)> run;
    command::Runs runs = command::Runs::in_order;
};

// Every command: the rows of the command table, then the hotkey and hide commands of the
// modules, generated from their rows. Built once.
const std::vector<Command>& commands();

// The first name that two of `table`'s commands share, if any.
std::optional<std::string> duplicate_name(const std::vector<Command>& table);

// Fails naming a command given by two rows (the dispatcher would answer only one of them);
// start-up checks it before anything else.
std::expected<void, std::string> check_command_table();

bool is_command(std::string_view name);

// The command named `name`, if there is one.
const Command* find_command(std::string_view name);

// Runs the command `name` (exact, case-sensitive); nothing when no such command exists.
std::optional<CommandResult> dispatch(std::string_view name, const Json& args);

} // namespace brumeta::app
