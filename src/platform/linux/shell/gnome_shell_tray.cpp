#include "platform/linux/shell/gnome_shell_tray.hpp"

#include <algorithm>

#include <gio/gio.h>
#include <nlohmann/json.hpp>

#include "platform/linux/compositors/gnome_shell_extension.hpp"
#include "platform/linux/glib/bus.hpp"
#include "platform/linux/shell/app_icon.hpp"

namespace brumeta::platform::linux_desktop::gnome_tray {
namespace {

constexpr const char* bus_name = "com.mirapo.brumeta";

struct State {
    bool show = false;
    bool shown = false;
    bool following = false;
    Menu menu;
    std::optional<std::string> title;
    std::function<void(const std::string&)> on_select;
};

State& state() {
    static auto& s = *new State; // the shell may still call while the process exits
    return s;
}

std::string model_json(const State& s) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& item : s.menu) {
        if (item.separator) {
            items.push_back({{"separator", true}});
        } else {
            items.push_back({{"id", item.id}, {"label", item.label}, {"enabled", item.enabled}});
        }
    }
    const auto themed = installed_app_icon();
    const std::string icon =
        themed ? themed->theme_path + "/hicolor/scalable/apps/" + themed->name + ".svg" : app_icon_path();
    return nlohmann::json{{"icon", icon}, {"label", s.title.value_or("")}, {"items", items}}.dump();
}

// The extension answers the owner of our bus name only; before the name is ours the icon waits
// for the extension's "ready", which comes once it is.
// Once ours, the name stays ours: another copy that takes it over ends this one.
bool name_is_ours() {
    static bool ours = false;
    if (!ours) {
        GDBusConnection* bus = glib::session_bus();
        const char* self = bus != nullptr ? g_dbus_connection_get_unique_name(bus) : nullptr;
        ours = self != nullptr && glib::name_owner(bus, bus_name) == self;
    }
    return ours;
}

void send() {
    auto& s = state();
    if (!s.show && !s.shown) {
        return;
    }
    if (!name_is_ours()) {
        return;
    }
    gnome_extension::set_tray(s.show ? model_json(s) : R"({"items":[]})");
    s.shown = s.show;
}

void follow_the_shell() {
    auto& s = state();
    if (s.following) {
        return;
    }
    s.following = true;
    gnome_extension::on_tray_choice([](const std::string& item_id) {
        auto& st = state();
        const bool offered = std::ranges::any_of(st.menu, [&](const MenuItem& item) {
            return !item.separator && item.enabled && item.id == item_id;
        });
        if (offered && st.on_select) {
            auto handler = st.on_select; // it may replace the menu
            handler(item_id);
        }
    });
    // The shell dropped the icon with the extension: shown again when it is back.
    gnome_extension::on_extension_ready([] {
        state().shown = false;
        send();
    });
}

} // namespace

void set_menu(const Menu& menu, std::function<void(const std::string& item_id)> on_select) {
    auto& s = state();
    s.menu = menu;
    s.on_select = std::move(on_select);
    send();
}

void set_title(const std::optional<std::string>& title) {
    auto& s = state();
    if (s.title == title) {
        return;
    }
    s.title = title;
    send();
}

void show_in_top_bar(bool show) {
    auto& s = state();
    if (show) {
        follow_the_shell();
    }
    s.show = show;
    send();
}

} // namespace brumeta::platform::linux_desktop::gnome_tray
