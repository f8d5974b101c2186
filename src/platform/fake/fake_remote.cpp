// In-memory remote requests: `serve` keeps the handler and `send` calls it at once, waiting for
// the reply as a sender on the bus would. No handler: no instance runs.
#include <future>
#include <mutex>

#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"
#include "platform/remote.hpp"

namespace brumeta::platform {
namespace {

struct State {
    std::mutex mutex;
    remote::Handler handler;
};

State& state() {
    static auto& s = *new State;
    return s;
}

remote::Handler handler() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.handler;
}

} // namespace

namespace fake::detail {
void reset_remote() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.handler = nullptr;
}
} // namespace fake::detail

namespace fake::remote {
bool serving() {
    return handler() != nullptr;
}
} // namespace fake::remote

namespace remote {

void serve(Handler handler) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.handler = std::move(handler);
}

std::expected<void, std::string> send(const Request& request) {
    const Handler serving = handler();
    if (!serving) {
        return std::unexpected(std::string("brumeta non è in esecuzione"));
    }
    auto answer = std::make_shared<std::promise<std::expected<void, std::string>>>();
    auto future = answer->get_future();
    serving(request,
            [answer](std::expected<void, std::string> outcome) { answer->set_value(std::move(outcome)); });
    return future.get();
}

} // namespace remote
} // namespace brumeta::platform
