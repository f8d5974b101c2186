// Login item as an XDG autostart entry: <config>/autostart/com.mirapo.brumeta.desktop runs
// the executable that is running now, with no arguments, when the desktop session starts.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <glib.h>

#include "platform/linux/services/desktop_entry.hpp"
#include "platform/login_item.hpp"
#include "platform/paths.hpp"

namespace brumeta::platform::login_item {
namespace {

namespace fs = std::filesystem;

std::expected<fs::path, std::string> entry_path() {
    auto config = paths::user_config_dir();
    if (!config) {
        return std::unexpected(config.error());
    }
    return *config / "autostart" / "com.mirapo.brumeta.desktop";
}

} // namespace

bool is_enabled() {
    auto path = entry_path();
    if (!path) {
        return false;
    }
    GKeyFile* file = g_key_file_new();
    bool enabled = false;
    if (g_key_file_load_from_file(file, path->c_str(), G_KEY_FILE_NONE, nullptr)) {
        // The desktop honours these two switches, so a file that sets them is not a login item.
        GError* error = nullptr;
        const bool hidden = g_key_file_get_boolean(file, "Desktop Entry", "Hidden", nullptr);
        const bool autostart =
            g_key_file_get_boolean(file, "Desktop Entry", "X-GNOME-Autostart-enabled", &error);
        enabled = !hidden && (error != nullptr || autostart);
        g_clear_error(&error);
    }
    g_key_file_free(file);
    return enabled;
}

std::expected<void, std::string> enable() {
    auto path = entry_path();
    if (!path) {
        return std::unexpected(path.error());
    }
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return std::unexpected("impossibile leggere il percorso dell'eseguibile: " + ec.message());
    }
    fs::create_directories(path->parent_path(), ec);
    if (ec) {
        return std::unexpected("impossibile creare " + path->parent_path().string() + ": " + ec.message());
    }
    const std::string text = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=brumeta\n"
                             "Comment=brumeta — apprendista digitale locale-first\n"
                             "Exec=" +
                             linux_desktop::exec_value(program.string()) +
                             "\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n";
    // Written beside the final name and renamed over it: a session starting meanwhile sees the
    // old file or the new one, never half of one.
    const fs::path partial = path->string() + ".tmp";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            return std::unexpected("impossibile scrivere " + partial.string() + ": " + std::strerror(errno));
        }
    }
    fs::rename(partial, *path, ec);
    if (ec) {
        const std::string why = ec.message();
        fs::remove(partial, ec);
        return std::unexpected("impossibile scrivere " + path->string() + ": " + why);
    }
    return {};
}

std::expected<void, std::string> disable() {
    auto path = entry_path();
    if (!path) {
        return std::unexpected(path.error());
    }
    std::error_code ec;
    fs::remove(*path, ec);
    if (ec) {
        return std::unexpected("impossibile rimuovere " + path->string() + ": " + ec.message());
    }
    return {};
}

} // namespace brumeta::platform::login_item
