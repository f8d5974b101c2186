// Commands that drive and observe the fake platform: "devhost.*" and the login-item facility.
#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brumeta::devhost {

using Json = nlohmann::ordered_json;

// Nothing when `name` is not one of the devhost's own commands.
std::optional<std::expected<Json, std::string>> run_control(std::string_view name, const Json& args);

} // namespace brumeta::devhost
