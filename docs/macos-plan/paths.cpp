// macOS: the data directory's parent is Application Support in the user's Library folder.
// Built with the macOS platform only.
#include <cstdlib>

#include "platform/paths.hpp"

namespace brumeta::platform::paths {

std::expected<std::filesystem::path, std::string> user_config_dir() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        return std::unexpected("HOME non impostata: nessuna cartella Application Support");
    }
    return std::filesystem::path(home) / "Library" / "Application Support";
}

} // namespace brumeta::platform::paths
