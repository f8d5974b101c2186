// Uses nlohmann's plain `json`, whose objects are std::map: keys come out sorted byte by byte
// and a repeated key keeps its last value, which is what the formatter promises.
#include <nlohmann/json.hpp>

#include "scratchpad/tools.hpp"

namespace brumeta::scratchpad {
namespace {

// Nesting depth of the document, counting brackets outside strings; stops early once the
// limit is passed.
bool nesting_within_limit(std::string_view input) {
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : input) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_json_depth) {
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

} // namespace

std::expected<std::string, std::string> json_format(std::string_view input) {
    if (!nesting_within_limit(input)) {
        return std::unexpected("JSON annidato oltre " + std::to_string(max_json_depth) + " livelli");
    }
    try {
        const auto value = nlohmann::json::parse(input);
        return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const nlohmann::json::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

} // namespace brumeta::scratchpad
