// Applications from the XDG desktop entries as GIO reads them, so the entries the desktop
// hides (NoDisplay, Hidden, OnlyShowIn/NotShowIn, a failing TryExec) stay out and a user's
// entry shadows a system one with the same id.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/applications.hpp"

namespace brumeta::platform::applications {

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
    return out;
}

} // namespace brumeta::platform::applications
