// In-memory file dialog: answers what the test set, in order, and records what was asked.
#include <deque>
#include <mutex>

#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"
#include "platform/file_chooser.hpp"

namespace brumeta::platform {
namespace {

struct State {
    std::mutex mutex;
    std::deque<std::optional<std::filesystem::path>> answers;
    std::vector<file_chooser::Request> asked;
};

State& state() {
    static auto& s = *new State;
    return s;
}

} // namespace

std::optional<std::filesystem::path> file_chooser::choose(const Request& request) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.asked.push_back(request);
    if (s.answers.empty()) {
        return std::nullopt; // as if the person cancelled
    }
    auto answer = std::move(s.answers.front());
    s.answers.pop_front();
    return answer;
}

namespace fake::file_chooser {
void answer_next(std::optional<std::filesystem::path> path) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.answers.push_back(std::move(path));
}
std::vector<platform::file_chooser::Request> asked() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.asked;
}
} // namespace fake::file_chooser

void fake::detail::reset_file_chooser() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.answers.clear();
    s.asked.clear();
}

} // namespace brumeta::platform
