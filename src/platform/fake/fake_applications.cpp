// In-memory list of installed applications, set by tests and the devhost.
#include <mutex>

#include "platform/applications.hpp"
#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"

namespace brumeta::platform {
namespace {

struct State {
    std::mutex mutex;
    std::vector<applications::Application> installed;
};

State& state() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& s = *new State;
    return s;
}

} // namespace

namespace fake::detail {
void reset_applications() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.installed.clear();
}
} // namespace fake::detail

std::vector<applications::Application> applications::installed() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.installed;
}

namespace fake::applications {
void set_installed(std::vector<platform::applications::Application> apps) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.installed = std::move(apps);
}
} // namespace fake::applications

} // namespace brumeta::platform
