// Key/value settings in `app_settings`. Every value is text; an absent key means the default.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace brumeta::db {

// The stored value; nothing when the key is absent or SQLite fails.
std::optional<std::string> read_setting(const std::string& key);

// Parses "[+-]digits" (ASCII, nothing around them) within the signed 64-bit range; nothing for
// anything else.
std::optional<std::int64_t> parse_integer(std::string_view text);

// The stored value read with `parse_integer`; nothing when it is absent or not such a number.
std::optional<std::int64_t> read_integer_setting(const std::string& key);

// Inserts or replaces the value; fails with SQLite's error text.
std::expected<void, std::string> write_setting(const std::string& key, const std::string& value);

} // namespace brumeta::db
