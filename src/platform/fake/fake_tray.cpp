// In-memory tray: icons by id with their menu, title and selection handler.
#include <mutex>

#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"
#include "platform/session.hpp"
#include "platform/tray.hpp"

namespace brumeta::platform {
namespace {

struct Icon {
    Menu menu;
    std::optional<std::string> title;
    std::function<void(const std::string&)> on_select;
};

struct State {
    std::mutex mutex;
    std::map<std::string, Icon> icons;
    std::optional<std::string> fail_create;
    bool host = true;
    std::function<void(bool)> on_host_change;
    session::Display display = session::Display::x11;
    std::optional<std::string> window_manager;
    bool keys = true;
};

State& state() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& s = *new State;
    return s;
}

} // namespace

namespace fake::detail {
void reset_tray() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.icons.clear();
    s.fail_create.reset();
    s.host = true;
    s.on_host_change = nullptr;
    s.display = platform::session::Display::x11;
    s.window_manager.reset();
    s.keys = true;
}
} // namespace fake::detail

namespace tray {

std::expected<void, std::string> create(const std::string& id, const Menu& menu,
                                        std::function<void(const std::string& item_id)> on_select) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (s.fail_create) {
        return std::unexpected(*s.fail_create);
    }
    s.icons[id] = Icon{menu, std::nullopt, std::move(on_select)};
    return {};
}

bool exists(const std::string& id) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.icons.contains(id);
}

std::expected<void, std::string> set_menu(const std::string& id, const Menu& menu) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    auto it = s.icons.find(id);
    if (it == s.icons.end()) {
        return std::unexpected("icona non trovata: " + id);
    }
    it->second.menu = menu;
    return {};
}

void set_title(const std::string& id, const std::optional<std::string>& title) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    auto it = s.icons.find(id);
    if (it != s.icons.end()) {
        it->second.title = title;
    }
}

bool host_available() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.host;
}

void watch_host(std::function<void(bool available)> on_change) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.on_host_change = std::move(on_change);
}

} // namespace tray

bool session::can_post_keys() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.keys;
}

void fake::session::set_can_post_keys(bool can) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.keys = can;
}

bool session::is_wayland() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.display != Display::x11;
}

session::Display session::display() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.display;
}

std::optional<std::string> session::window_manager_name() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.window_manager;
}

void fake::session::set_window_manager(std::optional<std::string> name) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.window_manager = std::move(name);
}

void fake::session::set_wayland(bool wayland) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.display = wayland ? platform::session::Display::xwayland : platform::session::Display::x11;
}

void fake::session::set_display(platform::session::Display display) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.display = display;
}

namespace fake::tray {

void set_host(bool available) {
    auto& s = state();
    std::function<void(bool)> handler;
    {
        std::scoped_lock lock(s.mutex);
        if (s.host == available) {
            return;
        }
        s.host = available;
        handler = s.on_host_change;
    }
    if (handler) {
        handler(available);
    }
}

std::optional<State> icon(const std::string& id) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    auto it = s.icons.find(id);
    if (it == s.icons.end()) {
        return std::nullopt;
    }
    return State{it->second.menu, it->second.title};
}

void fail_create(std::optional<std::string> error) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.fail_create = std::move(error);
}

bool select(const std::string& id, const std::string& item_id) {
    auto& s = state();
    std::function<void(const std::string&)> handler;
    {
        std::scoped_lock lock(s.mutex);
        auto it = s.icons.find(id);
        if (it == s.icons.end()) {
            return false;
        }
        bool found = false;
        for (const auto& item : it->second.menu) {
            if (!item.separator && item.id == item_id && item.enabled) {
                found = true;
            }
        }
        if (!found) {
            return false;
        }
        handler = it->second.on_select;
    }
    if (handler) {
        handler(item_id);
    }
    return true;
}

} // namespace fake::tray
} // namespace brumeta::platform
