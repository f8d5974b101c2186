// Starting brumeta at login: the running executable, no arguments.
#pragma once

#include <expected>
#include <string>

namespace brumeta::platform::login_item {

bool is_enabled();
std::expected<void, std::string> enable();
std::expected<void, std::string> disable();

} // namespace brumeta::platform::login_item
