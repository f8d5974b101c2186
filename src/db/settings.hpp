// Key/value settings in `app_settings`. Every value is text; an absent key means the default.
#pragma once

#include <expected>
#include <optional>
#include <string>

namespace brumeta::db {

// The stored value; nothing when the key is absent or SQLite fails.
std::optional<std::string> read_setting(const std::string& key);

// Inserts or replaces the value; fails with SQLite's error text.
std::expected<void, std::string> write_setting(const std::string& key, const std::string& value);

} // namespace brumeta::db
