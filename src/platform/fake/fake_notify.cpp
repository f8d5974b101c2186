// In-memory notification service: remembers what was shown; can be switched off.
#include <mutex>

#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"
#include "platform/notify.hpp"

namespace brumeta::platform {
namespace {

struct State {
    std::mutex mutex;
    bool service = true;
    std::vector<fake::notify::Notification> shown;
};

State& state() {
    static auto& s = *new State;
    return s;
}

} // namespace

namespace fake::detail {
void reset_notify() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.service = true;
    s.shown.clear();
}
} // namespace fake::detail

namespace fake::notify {
std::vector<Notification> shown() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.shown;
}
void set_service_running(bool running) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.service = running;
}
} // namespace fake::notify

namespace notify {
void show(const std::string& title, const std::string& body) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (s.service) {
        s.shown.push_back({.title = title, .body = body});
    }
}
} // namespace notify

} // namespace brumeta::platform
