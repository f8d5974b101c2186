// In-memory accessibility trust, workspace opener, click monitor and login item.
#include <mutex>

#include "platform/accessibility.hpp"
#include "platform/click_outside.hpp"
#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"
#include "platform/login_item.hpp"
#include "platform/shell.hpp"
#include "platform/workspace.hpp"

namespace brumeta::platform {
namespace {

struct State {
    std::mutex mutex;
    bool trusted = false;
    std::optional<bool> screen_recording;
    bool control_withheld = false;
    int trust_queries = 0;
    std::vector<std::string> opened;
    std::optional<std::string> open_error;
    std::function<void(Point)> on_click;
    bool login_item = false;
};

State& state() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& s = *new State;
    return s;
}

} // namespace

namespace fake::detail {
void reset_desktop_misc() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.trusted = false;
    s.screen_recording.reset();
    s.control_withheld = false;
    s.trust_queries = 0;
    s.opened.clear();
    s.open_error.reset();
    s.on_click = nullptr;
    s.login_item = false;
}
} // namespace fake::detail

bool accessibility::is_trusted() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    ++s.trust_queries;
    return s.trusted;
}

bool accessibility::session_allows_control() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return !s.control_withheld;
}

std::optional<bool> accessibility::screen_recording_granted() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.screen_recording;
}

Rect accessibility::main_display_bounds() {
    // The fake display lives with the fake shell's windows.
    return fake::detail::main_display_bounds();
}

namespace {
std::expected<void, std::string> record_open(const std::string& what) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (s.open_error) {
        return std::unexpected(*s.open_error);
    }
    s.opened.push_back(what);
    return {};
}
} // namespace

std::expected<void, std::string> workspace::open_settings_address(const std::string& address) {
    return record_open(address);
}

std::expected<void, std::string> workspace::open_path(const std::string& path) {
    return record_open("open:" + path);
}

std::expected<void, std::string> workspace::reveal_file(const std::string& path) {
    return record_open("reveal:" + path);
}

void click_outside::install(std::function<void(Point)> on_click) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.on_click = std::move(on_click);
}

bool login_item::is_enabled() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.login_item;
}

std::expected<void, std::string> login_item::enable() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.login_item = true;
    return {};
}

std::expected<void, std::string> login_item::disable() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.login_item = false;
    return {};
}

namespace fake::accessibility {
void set_trusted(bool trusted) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.trusted = trusted;
}
void set_screen_recording(std::optional<bool> granted) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.screen_recording = granted;
}

void withhold_control(bool withheld) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.control_withheld = withheld;
}
int trust_queries() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.trust_queries;
}
} // namespace fake::accessibility

namespace fake::workspace {
std::vector<std::string> opened_addresses() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.opened;
}
void fail_open(std::optional<std::string> error) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.open_error = std::move(error);
}
} // namespace fake::workspace

namespace fake::click_outside {
bool installed() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return static_cast<bool>(s.on_click);
}
void click(Point where) {
    auto& s = state();
    std::function<void(Point)> handler;
    {
        std::scoped_lock lock(s.mutex);
        handler = s.on_click;
    }
    if (handler) {
        handler(where);
    }
}
} // namespace fake::click_outside

namespace fake::login_item {
bool enabled() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.login_item;
}
} // namespace fake::login_item

} // namespace brumeta::platform
