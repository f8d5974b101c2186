// Commands that drive and observe the fake platform: "devhost.*".
#pragma once

#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace brumeta::devhost {

using Json = nlohmann::ordered_json;

// Every control's name (none may be a core command's: main refuses to start then).
std::vector<std::string_view> control_names();

// Nothing when `name` is not one of the devhost's own commands.
std::optional<std::expected<Json, std::string>> run_control(std::string_view name, const Json& args);

} // namespace brumeta::devhost
