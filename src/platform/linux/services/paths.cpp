// XDG base directories: $XDG_CONFIG_HOME when absolute, else $HOME/.config.
#include <cstdlib>

#include "platform/paths.hpp"

namespace brumeta::platform::paths {

std::expected<std::filesystem::path, std::string> user_config_dir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Relative values are invalid by the base-directory rules and are ignored.
    if (xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg);
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        return std::unexpected("HOME non impostata o non assoluta: nessuna cartella di configurazione");
    }
    return std::filesystem::path(home) / ".config";
}

} // namespace brumeta::platform::paths
