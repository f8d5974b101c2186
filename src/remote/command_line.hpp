// The program's arguments: none starts brumeta (taking over from a running copy);
// `--toggle LABEL` and `--action ACTION` ask the running copy to do it and end.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "platform/remote.hpp"

namespace brumeta::remote {

struct Start {};
struct UsageError {
    std::string message;
};
using Invocation = std::variant<Start, platform::remote::Request, UsageError>;

// `arguments` excludes the program name.
Invocation parse_arguments(std::span<const std::string> arguments);

// Checks and sends the request, writes one line on standard error when it failed, and returns
// the process's exit status: 0 once the running instance carried it out.
int send_from_command_line(const platform::remote::Request& request);

inline constexpr int exit_refused = 1;
inline constexpr int exit_usage = 2;

} // namespace brumeta::remote
