// Per-user directories.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace brumeta::platform::paths {

// The user's configuration directory (the data directory's parent); fails only when the
// system reports none for this user.
std::expected<std::filesystem::path, std::string> user_config_dir();

} // namespace brumeta::platform::paths
