// Applications from the XDG desktop entries as GIO reads them, so the entries the desktop
// hides (NoDisplay, Hidden, OnlyShowIn/NotShowIn, a failing TryExec) stay out and a user's
// entry shadows a system one with the same id. GIO hands them out in hash order, so they are
// put back into data-directory precedence here (then by path, for a stable answer).
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <string_view>

#include "platform/applications.hpp"

namespace brumeta::platform::applications {
namespace {

// Position of the data directory holding the entry: the user's first, then the system's in
// XDG_DATA_DIRS order; entries found nowhere else come last.
std::size_t precedence(std::string_view file) {
    std::vector<std::string> dirs{g_get_user_data_dir()};
    for (const char* const* d = g_get_system_data_dirs(); *d != nullptr; ++d) {
        dirs.emplace_back(*d);
    }
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        std::string prefix = dirs[i];
        if (prefix.empty() || prefix.back() != '/') {
            prefix += '/';
        }
        prefix += "applications/";
        if (file.starts_with(prefix)) {
            return i;
        }
    }
    return dirs.size();
}

} // namespace

std::vector<Application> installed() {
    std::vector<Application> out;
    GList* all = g_app_info_get_all();
    for (GList* l = all; l != nullptr; l = l->next) {
        auto* info = static_cast<GAppInfo*>(l->data);
        if (!G_IS_DESKTOP_APP_INFO(info) || g_app_info_should_show(info) == FALSE) {
            continue;
        }
        const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info));
        const char* name = g_app_info_get_name(info);
        if (file == nullptr || name == nullptr) {
            continue;
        }
        out.push_back({.name = name, .path = file});
    }
    g_list_free_full(all, g_object_unref);
    std::vector<std::pair<std::size_t, Application>> ranked;
    ranked.reserve(out.size());
    for (auto& app : out) {
        const auto rank = precedence(app.path);
        ranked.emplace_back(rank, std::move(app));
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.path < b.second.path;
    });
    out.clear();
    for (auto& [rank, app] : ranked) {
        out.push_back(std::move(app));
    }
    return out;
}

} // namespace brumeta::platform::applications
