// How often each symbol was inserted, in `emoji_usage`.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace brumeta::emoji::usage_store {

// The module's tables; every statement is idempotent.
inline constexpr std::string_view schema = R"sql(
-- Emoji & Simboli Picker: recenti/piu' usati
CREATE TABLE IF NOT EXISTS emoji_usage (
    emoji TEXT PRIMARY KEY,
    use_count INTEGER NOT NULL DEFAULT 0,
    last_used_at TEXT NOT NULL DEFAULT (datetime('now'))
);
)sql";

// Every stored count, read at once (a search asks for many); empty when the query fails.
std::map<std::string, std::int64_t, std::less<>> use_counts();
// Adds one use (any text, in the table or not); fails with SQLite's text.
std::expected<void, std::string> record_use(const std::string& symbol);

} // namespace brumeta::emoji::usage_store
