// The saved form of a layout: a JSON array of windows, and how a saved window finds its target.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace brumeta::window_manager {

struct LayoutWindow {
    std::string bundle_id; // the owning application's stable identifier
    std::optional<std::string> title;
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    bool operator==(const LayoutWindow&) const = default;
};

// [{"bundle_id","title","x","y","w","h"}, ...] in that member order, numbers as doubles.
// Bytes that are not UTF-8 in a title are replaced rather than refused.
std::string layout_to_json_text(const std::vector<LayoutWindow>& windows);

// "bundle_id", "x", "y", "w", "h" required; "title" a string, null or absent; other members
// ignored. Fails with the JSON reader's message.
std::expected<std::vector<LayoutWindow>, std::string> layout_from_json_text(const std::string& text);

// The window a saved entry lands on: the first whose title equals the saved one (an absent
// title matches only an unreadable one), else the first window; nothing when there is none.
std::optional<std::size_t> layout_target(const std::optional<std::string>& saved_title,
                                         const std::vector<std::optional<std::string>>& titles);

} // namespace brumeta::window_manager
