// The desktop's offers as the Linux backends recorded them, with the desktop's name from the
// session's environment.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/linux/glib/main_thread.hpp"
#include "platform/linux/session/offered_features.hpp"
#include "platform/session.hpp"

namespace brumeta::platform {
namespace {

struct State {
    std::mutex mutex;
    std::optional<desktop_offers::Session> session;
    std::vector<std::string> features;
    std::function<void()> on_change;
};

State& state() {
    // Never destroyed: backends on other threads may still report while the process exits.
    static auto& s = *new State;
    return s;
}

std::string desktop_name() {
    const char* value = std::getenv("XDG_CURRENT_DESKTOP");
    std::string name = value != nullptr ? value : "";
    std::ranges::transform(name, name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

void changed() {
    linux_desktop::run_on_main([] {
        std::function<void()> call;
        {
            auto& s = state();
            std::scoped_lock lock(s.mutex);
            call = s.on_change;
        }
        if (call) {
            call();
        }
    });
}

} // namespace

namespace linux_desktop {

void set_feature(const std::string& name, bool present) {
    {
        auto& s = state();
        std::scoped_lock lock(s.mutex);
        const auto it = std::ranges::find(s.features, name);
        if (present == (it != s.features.end())) {
            return;
        }
        if (present) {
            s.features.push_back(name);
        } else {
            s.features.erase(it);
        }
    }
    changed();
}

void set_session_kind(desktop_offers::Session session) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.session = session;
}

} // namespace linux_desktop

namespace desktop_offers {

Offers current() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    // The session choice made at start, unless a backend set it.
    Session fallback = Session::x11;
    switch (session::display()) {
    case session::Display::x11:
        break;
    case session::Display::wayland:
        fallback = Session::wayland;
        break;
    case session::Display::xwayland:
        fallback = Session::x11_on_wayland;
        break;
    }
    return {.session = s.session.value_or(fallback), .desktop = desktop_name(), .features = s.features};
}

void watch(std::function<void()> on_change) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.on_change = std::move(on_change);
}

} // namespace desktop_offers
} // namespace brumeta::platform
