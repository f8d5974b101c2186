// In-memory desktop offers: an X11 session with nothing else until a test says otherwise.
#include <mutex>

#include "platform/desktop_offers.hpp"
#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"

namespace brumeta::platform {
namespace {

struct State {
    std::mutex mutex;
    desktop_offers::Offers offers;
    std::function<void()> on_change;
};

State& state() {
    static auto& s = *new State;
    return s;
}

} // namespace

namespace fake::detail {
void reset_desktop_offers() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.offers = {};
    s.on_change = nullptr;
}
} // namespace fake::detail

namespace fake::desktop_offers {
void set(platform::desktop_offers::Offers offers) {
    std::function<void()> call;
    {
        auto& s = state();
        std::scoped_lock lock(s.mutex);
        s.offers = std::move(offers);
        call = s.on_change;
    }
    if (call) {
        call();
    }
}
} // namespace fake::desktop_offers

namespace desktop_offers {

Offers current() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.offers;
}

void watch(std::function<void()> on_change) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.on_change = std::move(on_change);
}

} // namespace desktop_offers
} // namespace brumeta::platform
