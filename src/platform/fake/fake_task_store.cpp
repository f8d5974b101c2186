// In-memory task store: keeps the titles it was given; can fail like the real program.
#include <mutex>

#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"
#include "platform/task_store.hpp"

namespace brumeta::platform {
namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> tasks;
    std::optional<std::string> failure;
};

State& state() {
    static auto& s = *new State;
    return s;
}

} // namespace

namespace fake::detail {
void reset_task_store() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.tasks.clear();
    s.failure.reset();
}
} // namespace fake::detail

namespace fake::task_store {
std::vector<std::string> tasks() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.tasks;
}
void fail(std::optional<std::string> error) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.failure = std::move(error);
}
} // namespace fake::task_store

namespace task_store {
// The in-memory store stands in for the Linux build's, and is named like it.
std::string destination() {
    return "Taskwarrior";
}

std::expected<void, std::string> add(const std::string& title) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (s.failure) {
        return std::unexpected(*s.failure);
    }
    s.tasks.push_back(title);
    return {};
}
} // namespace task_store

} // namespace brumeta::platform
