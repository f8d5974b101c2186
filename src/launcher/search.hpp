// The launcher's one search: an expression, else a conversion, else applications then files.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace brumeta::launcher {

// The result rows as the panel receives them: an array of objects whose first member "kind"
// is "calculator", "conversion", "app" or "file". Never fails; blank text gives [].
nlohmann::ordered_json search(std::string_view query);

} // namespace brumeta::launcher
