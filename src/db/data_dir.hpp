// Where brumeta keeps its state: the user's configuration directory + the bundle identifier.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace brumeta::db {

inline constexpr const char* bundle_identifier = "com.mirapo.brumeta";
inline constexpr const char* database_file_name = "brumeta.sqlite3";

std::expected<std::filesystem::path, std::string> app_data_dir();

// The data directory this process uses: set once by start-up before any background work
// starts, read from any thread after that (empty before).
void set_data_dir_in_use(const std::filesystem::path& dir);
const std::filesystem::path& data_dir_in_use();

// Creates the directory and any missing parents; the last component is made private (0700)
// because the history it holds may contain copied secrets.
std::expected<void, std::string> create_data_dir(const std::filesystem::path& dir);

} // namespace brumeta::db
