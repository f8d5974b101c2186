// Saved window layouts: snapshots of every application's window frames, and their restoring.
// Main thread (commands); the database is used only for the one statement of each call.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace brumeta::window_manager::layouts {

// The module's tables; every statement is idempotent.
inline constexpr std::string_view schema = R"sql(
-- Window Manager: layout multi-monitor salvati
CREATE TABLE IF NOT EXISTS window_layouts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    layout_json TEXT NOT NULL,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);
)sql";

struct LayoutInfo {
    std::int64_t id = 0;
    std::string name;
    bool operator==(const LayoutInfo&) const = default;
};

nlohmann::ordered_json to_json(const LayoutInfo& info);

// Stores the frames of every readable window under `name`, exactly as given.
std::expected<void, std::string> save(const std::string& name);
// Moves every saved window that can be found again; fails before moving anything when the
// layout is missing or its JSON cannot be read.
std::expected<void, std::string> apply(std::int64_t id);
// Succeeds whether or not the row existed.
std::expected<void, std::string> delete_layout(std::int64_t id);
// Newest first.
std::expected<std::vector<LayoutInfo>, std::string> list();

// Every stored layout with its saved form, oldest first.
struct StoredLayout {
    std::int64_t id = 0;
    std::string name;
    std::string layout_json;
};
std::expected<std::vector<StoredLayout>, std::string> stored();

// In one transaction: for each (name, saved form), the newest layout of that name takes the
// form, or a new layout is made; no other layout is touched.
std::expected<void, std::string> put_all(const std::vector<std::pair<std::string, std::string>>& layouts);

} // namespace brumeta::window_manager::layouts
