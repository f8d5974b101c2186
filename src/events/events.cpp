#include "events/events.hpp"

#include <map>
#include <mutex>
#include <vector>

#include "platform/shell.hpp"

namespace brumeta::events {
namespace {

struct Listeners {
    std::mutex mutex;
    std::multimap<std::string, Listener> by_event;
};

Listeners& listeners() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& l = *new Listeners;
    return l;
}

} // namespace

void emit(const std::string& event, const Json& payload, const std::optional<std::string>& target) {
    if (!target) {
        std::vector<Listener> matching;
        {
            auto& l = listeners();
            std::scoped_lock lock(l.mutex);
            auto [first, last] = l.by_event.equal_range(event);
            for (auto it = first; it != last; ++it) {
                matching.push_back(it->second);
            }
        }
        // Called without the lock: a listener may emit again.
        for (const auto& listener : matching) {
            listener(payload);
        }
    }
    platform::shell::emit(event, payload, target);
}

void listen(const std::string& event, Listener listener) {
    auto& l = listeners();
    std::scoped_lock lock(l.mutex);
    l.by_event.emplace(event, std::move(listener));
}

void clear_listeners() {
    auto& l = listeners();
    std::scoped_lock lock(l.mutex);
    l.by_event.clear();
}

} // namespace brumeta::events
