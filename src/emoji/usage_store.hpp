// How often each symbol was inserted, in `emoji_usage`.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace brumeta::emoji::usage_store {

// The stored count; 0 when there is no row or the query fails.
std::int64_t use_count(std::string_view symbol);
// Adds one use (any text, in the table or not); fails with SQLite's text.
std::expected<void, std::string> record_use(const std::string& symbol);

} // namespace brumeta::emoji::usage_store
