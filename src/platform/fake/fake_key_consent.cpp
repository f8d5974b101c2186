// In-memory consent store: keeps what the core gave, for tests that check what it stores.
#include <mutex>

#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"
#include "platform/key_consent.hpp"

namespace brumeta::platform {
namespace {

struct State {
    std::mutex mutex;
    key_consent::Load load;
    key_consent::Save save;
};

State& state() {
    static auto& s = *new State;
    return s;
}

} // namespace

namespace fake::detail {
void reset_key_consent() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.load = nullptr;
    s.save = nullptr;
}
} // namespace fake::detail

namespace fake::key_consent {
std::optional<std::string> load() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.load ? s.load() : std::nullopt;
}
void save(const std::string& token) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (s.save) {
        s.save(token);
    }
}
} // namespace fake::key_consent

void key_consent::keep_in(Load load, Save save) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.load = std::move(load);
    s.save = std::move(save);
}

} // namespace brumeta::platform
