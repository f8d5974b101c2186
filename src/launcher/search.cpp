#include "launcher/search.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "launcher/apps.hpp"
#include "launcher/calculator.hpp"
#include "launcher/files.hpp"
#include "launcher/units.hpp"
#include "text/unicode_text.hpp"

namespace brumeta::launcher {
namespace {

using Json = nlohmann::ordered_json;

// Whole values are written without a fraction ("42", not "42.0"): the shortest text that
// reads back as the same double.
Json number(double v) {
    constexpr double exact_integers = 9007199254740992.0; // 2^53
    if (std::trunc(v) == v && std::fabs(v) < exact_integers && !(v == 0.0 && std::signbit(v))) {
        return Json(static_cast<std::int64_t>(v));
    }
    return Json(v);
}

} // namespace

Json search(std::string_view query) {
    Json rows = Json::array();
    const std::string trimmed(text::trim(query));
    if (trimmed.empty()) {
        return rows;
    }
    if (const auto value = calculator::evaluate(trimmed)) {
        rows.push_back({{"kind", "calculator"}, {"expression", trimmed}, {"result", number(*value)}});
        return rows;
    }
    if (const auto conversion = units::convert(trimmed)) {
        rows.push_back(
            {{"kind", "conversion"}, {"expression", trimmed}, {"result", units::format(*conversion)}});
        return rows;
    }
    for (const auto& app : apps::search(trimmed)) {
        rows.push_back({{"kind", "app"}, {"name", app.name}, {"path", app.path}});
    }
    for (const auto& file : files::search(trimmed)) {
        rows.push_back({{"kind", "file"}, {"name", file.name}, {"path", file.path}, {"is_dir", file.is_dir}});
    }
    return rows;
}

} // namespace brumeta::launcher
