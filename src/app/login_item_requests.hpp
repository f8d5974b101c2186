// The login-item facility as the settings view reaches it: "login_item.is_enabled",
// "login_item.enable" and "login_item.disable". They are the shell's own requests, not
// commands of the table; every shell (the desktop's, the devhost's) answers them through here.
#pragma once

#include <optional>
#include <string_view>

#include "command/args.hpp"

namespace brumeta::app {

// The answer to a login-item request; nothing when `name` is not one.
std::optional<command::Result> answer_login_item(std::string_view name);

} // namespace brumeta::app
