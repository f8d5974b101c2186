// Snippets in `snippets`: listing, creation, deletion, and the lookup the expander runs after
// every key press. The lookup keeps the table in memory and reloads it after any create or
// delete made through this file, so a change is seen by the very next key press.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace brumeta::snippets::store {

// The module's tables; every statement is idempotent.
inline constexpr std::string_view schema = R"sql(
-- Snippet Manager
CREATE TABLE IF NOT EXISTS snippet_categories (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS snippets (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    trigger TEXT NOT NULL UNIQUE,
    content TEXT NOT NULL,
    category_id INTEGER REFERENCES snippet_categories(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);
)sql";

struct Snippet {
    std::int64_t id = 0;
    std::string trigger;
    std::string content;
};

nlohmann::ordered_json to_json(const Snippet& snippet);

// Ordered by trigger in SQLite's byte order.
std::expected<std::vector<Snippet>, std::string> list();

// Stores both texts exactly as given; a repeated trigger fails with SQLite's text.
std::expected<void, std::string> create(const std::string& trigger, const std::string& content);

// Creates the triggers that are new and replaces the content of those that exist, all or
// nothing (one transaction); fails with SQLite's text.
std::expected<void, std::string> put_all(const std::vector<std::pair<std::string, std::string>>& snippets);

// A missing id is not an error.
std::expected<void, std::string> delete_snippet(std::int64_t id);

struct Match {
    std::string trigger;
    std::string content;
};

// The first snippet, in creation order, whose trigger ends `typed` (byte for byte). Any
// failure counts as no match. Any thread; takes the database lock when the cache is stale.
std::optional<Match> match_trigger(const std::string& typed);

// Forgets the cached table (tests that write the table directly, and a new database).
void invalidate_cache();

} // namespace brumeta::snippets::store
