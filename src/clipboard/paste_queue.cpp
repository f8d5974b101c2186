#include "clipboard/paste_queue.hpp"

#include <algorithm>
#include <deque>
#include <mutex>

namespace brumeta::clipboard::paste_queue {
namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::int64_t> ids;
};

Queue& QUEUE() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& queue = *new Queue;
    return queue;
}

} // namespace

void add(std::int64_t id) {
    auto& q = QUEUE();
    std::scoped_lock lock(q.mutex);
    q.ids.push_back(id);
}

std::vector<std::int64_t> ids() {
    auto& q = QUEUE();
    std::scoped_lock lock(q.mutex);
    return {q.ids.begin(), q.ids.end()};
}

std::optional<std::int64_t> take_next() {
    auto& q = QUEUE();
    std::scoped_lock lock(q.mutex);
    if (q.ids.empty()) {
        return std::nullopt;
    }
    const auto id = q.ids.front();
    q.ids.pop_front();
    return id;
}

void remove(std::int64_t id) {
    auto& q = QUEUE();
    std::scoped_lock lock(q.mutex);
    std::erase(q.ids, id);
}

void clear() {
    auto& q = QUEUE();
    std::scoped_lock lock(q.mutex);
    q.ids.clear();
}

} // namespace brumeta::clipboard::paste_queue
