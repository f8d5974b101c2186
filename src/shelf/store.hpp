// The shelf's entries in `shelf_items`: references only (a path or a text), never copies.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumeta::shelf::store {

// The module's tables; every statement is idempotent.
inline constexpr std::string_view schema = R"sql(
-- Shelf: elementi temporanei
CREATE TABLE IF NOT EXISTS shelf_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    kind TEXT NOT NULL CHECK (kind IN ('text', 'file', 'image')),
    content TEXT,
    file_path TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);
)sql";

struct ShelfItem {
    std::int64_t id;
    std::string kind; // "text" or "file"
    std::optional<std::string> content;
    std::optional<std::string> file_path;
};

// When an entry is added: the system's clock unless set here (nullptr gives it back). Any thread.
void set_clock(std::function<std::chrono::system_clock::time_point()> now);

// Newest first; rows that cannot be read as items are skipped; a failing query lists nothing.
std::vector<ShelfItem> list();
std::expected<void, std::string> add_text(const std::string& text);
// In order, under one lock, no transaction: the first failure ends it, earlier rows stay.
std::expected<void, std::string> add_files(const std::vector<std::string>& paths);
std::expected<void, std::string> remove(std::int64_t id);
std::expected<void, std::string> clear();

} // namespace brumeta::shelf::store
