// The shelf's entries in `shelf_items`: references only (a path or a text), never copies.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace brumeta::shelf::store {

struct ShelfItem {
    std::int64_t id;
    std::string kind; // "text" or "file"
    std::optional<std::string> content;
    std::optional<std::string> file_path;
};

// Newest first; rows that cannot be read as items are skipped; a failing query lists nothing.
std::vector<ShelfItem> list();
std::expected<void, std::string> add_text(const std::string& text);
// In order, under one lock, no transaction: the first failure ends it, earlier rows stay.
std::expected<void, std::string> add_files(const std::vector<std::string>& paths);
std::expected<void, std::string> remove(std::int64_t id);
std::expected<void, std::string> clear();

} // namespace brumeta::shelf::store
