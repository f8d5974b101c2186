// The command surface: one table of named commands, run synchronously on the calling thread.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brumeta::app {

using Json = nlohmann::ordered_json;
using CommandResult = std::expected<Json, std::string>;
using CommandFn = CommandResult (*)(const Json& args);

struct Command {
    std::string_view name;
    CommandFn run;
};

// Every command, in one static table.
std::span<const Command> commands();

// Runs the command `name` (exact, case-sensitive); nothing when no such command exists.
std::optional<CommandResult> dispatch(std::string_view name, const Json& args);

} // namespace brumeta::app
