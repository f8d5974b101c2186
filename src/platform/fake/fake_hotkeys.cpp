// In-memory hotkey facility: a set of grabbed combinations that refuses duplicates, and an
// event channel whose consumer reports back when it has handled an event.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"
#include "platform/hotkey_facility.hpp"

namespace brumeta::platform {

namespace hotkey_facility {
struct Manager {
    int serial = 0;
};
} // namespace hotkey_facility

namespace {

struct Queued {
    hotkey_facility::Event event;
    std::uint64_t seq = 0;
};

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::set<std::uint32_t> grabbed;  // ours
    std::set<std::uint32_t> occupied; // other applications'
    std::map<std::uint32_t, Hotkey> hotkeys;
    std::map<std::uint32_t, HotkeyLabel> labels;
    bool fail_manager = false;
    int managers = 0;
    std::deque<Queued> queue;
    std::uint64_t next_seq = 1;
    std::uint64_t taken_seq = 0;   // last event handed to the consumer
    std::uint64_t handled_seq = 0; // last event the consumer came back from
    std::set<std::thread::id> consumers;
    bool closed = false;
    // A desktop that assigns the keys itself: the key it reports per label id.
    bool desktop_assigns = false;
    std::map<std::string, std::string> triggers;
    std::function<void()> on_triggers;
};

State& state() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& s = *new State;
    return s;
}

} // namespace

namespace fake::detail {
void reset_hotkeys() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.grabbed.clear();
    s.occupied.clear();
    s.hotkeys.clear();
    s.labels.clear();
    s.fail_manager = false;
    s.managers = 0;
    s.queue.clear();
    s.closed = false;
    s.desktop_assigns = false;
    s.triggers.clear();
    s.on_triggers = nullptr;
}
} // namespace fake::detail

namespace hotkey_facility {

bool desktop_assigns_keys() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.desktop_assigns;
}

std::optional<std::string> assigned_trigger(const std::string& label_id) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (auto it = s.triggers.find(label_id); s.desktop_assigns && it != s.triggers.end()) {
        return it->second;
    }
    return std::nullopt;
}

void watch_assigned_triggers(std::function<void()> on_change) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.on_triggers = std::move(on_change);
}

std::expected<std::shared_ptr<Manager>, std::string> create_manager() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (s.fail_manager) {
        return std::unexpected("impossibile creare il gestore delle hotkey");
    }
    ++s.managers;
    s.closed = false;
    return std::make_shared<Manager>(Manager{s.managers});
}

std::expected<void, std::string> register_hotkey(Manager& /*manager*/, const Hotkey& hotkey,
                                                 const HotkeyLabel& label) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (s.grabbed.contains(hotkey.id())) {
        return std::unexpected("già in uso da un'altra scorciatoia di brumeta");
    }
    if (s.occupied.contains(hotkey.id())) {
        return std::unexpected("in uso da un'altra applicazione");
    }
    s.grabbed.insert(hotkey.id());
    s.hotkeys[hotkey.id()] = hotkey;
    s.labels[hotkey.id()] = label;
    return {};
}

void unregister_hotkey(Manager& /*manager*/, const Hotkey& hotkey) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.grabbed.erase(hotkey.id());
    s.hotkeys.erase(hotkey.id());
    s.labels.erase(hotkey.id());
}

std::optional<Event> next_event() {
    auto& s = state();
    std::unique_lock lock(s.mutex);
    s.consumers.insert(std::this_thread::get_id());
    // Coming back here means the previous event has been handled.
    s.handled_seq = s.taken_seq;
    s.changed.notify_all();
    s.changed.wait(lock, [&s] { return !s.queue.empty() || s.closed; });
    if (s.closed) {
        s.consumers.erase(std::this_thread::get_id());
        return std::nullopt;
    }
    auto q = s.queue.front();
    s.queue.pop_front();
    s.taken_seq = q.seq;
    return q.event;
}

void close_events() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.closed = true;
    s.changed.notify_all();
}

} // namespace hotkey_facility

namespace fake::hotkeys {

void send(std::uint32_t id, bool pressed) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.queue.push_back({{id, pressed}, s.next_seq++});
    s.changed.notify_all();
}

void assign_keys_as_desktop(bool assigns) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.desktop_assigns = assigns;
}

void report_trigger(const std::string& label_id, const std::string& trigger) {
    std::function<void()> call;
    {
        auto& s = state();
        std::scoped_lock lock(s.mutex);
        s.triggers[label_id] = trigger;
        call = s.on_triggers;
    }
    if (call) {
        call();
    }
}

std::expected<void, std::string> press(const Hotkey& hotkey) {
    auto& s = state();
    std::unique_lock lock(s.mutex);
    if (!s.grabbed.contains(hotkey.id())) {
        return std::unexpected("nessuna hotkey registrata per questa combinazione");
    }
    s.queue.push_back({{hotkey.id(), true}, s.next_seq++});
    s.queue.push_back({{hotkey.id(), false}, s.next_seq++});
    const auto release_seq = s.next_seq - 1;
    s.changed.notify_all();
    // The release is handled once the consumer asks for the event after it.
    bool done = s.changed.wait_for(lock, std::chrono::seconds(10),
                                   [&s, release_seq] { return s.handled_seq >= release_seq; });
    if (!done) {
        return std::unexpected("nessun listener ha gestito la pressione");
    }
    return {};
}

void occupy(const Hotkey& hotkey) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.occupied.insert(hotkey.id());
}

std::optional<HotkeyLabel> label_of(const Hotkey& hotkey) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (auto it = s.labels.find(hotkey.id()); it != s.labels.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::vector<Hotkey> registered() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    std::vector<Hotkey> out;
    out.reserve(s.hotkeys.size());
    for (const auto& [id, hk] : s.hotkeys) {
        out.push_back(hk);
    }
    return out;
}

void fail_manager_creation(bool fail) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.fail_manager = fail;
}

int managers_created() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.managers;
}

int consumer_threads() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return static_cast<int>(s.consumers.size());
}

} // namespace fake::hotkeys
} // namespace brumeta::platform
