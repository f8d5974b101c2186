#include "window_manager/layout_json.hpp"

#include <nlohmann/json.hpp>

namespace brumeta::window_manager {

using Json = nlohmann::ordered_json;

std::string layout_to_json_text(const std::vector<LayoutWindow>& windows) {
    auto out = Json::array();
    for (const auto& w : windows) {
        out.push_back(Json{{"bundle_id", w.bundle_id},
                           {"title", w.title ? Json(*w.title) : Json(nullptr)},
                           {"x", w.x},
                           {"y", w.y},
                           {"w", w.w},
                           {"h", w.h}});
    }
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::expected<std::vector<LayoutWindow>, std::string> layout_from_json_text(const std::string& text) {
    try {
        const auto parsed = Json::parse(text);
        // The reader's own message for a value that is not an array.
        const auto entries = parsed.get<std::vector<Json>>();
        std::vector<LayoutWindow> out;
        out.reserve(entries.size());
        for (const auto& e : entries) {
            LayoutWindow w;
            w.bundle_id = e.at("bundle_id").get<std::string>();
            if (const auto t = e.find("title"); t != e.end() && !t->is_null()) {
                w.title = t->get<std::string>();
            }
            w.x = e.at("x").get<double>();
            w.y = e.at("y").get<double>();
            w.w = e.at("w").get<double>();
            w.h = e.at("h").get<double>();
            out.push_back(std::move(w));
        }
        return out;
    } catch (const Json::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
}

std::optional<std::size_t> layout_target(const std::optional<std::string>& saved_title,
                                         const std::vector<std::optional<std::string>>& titles) {
    if (titles.empty()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (titles[i] == saved_title) {
            return i;
        }
    }
    return 0;
}

} // namespace brumeta::window_manager
