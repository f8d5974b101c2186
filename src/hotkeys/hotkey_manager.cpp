#include "hotkeys/hotkey_manager.hpp"

#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

#include "platform/hotkey_facility.hpp"
#include "platform/process.hpp"

namespace brumeta::hotkey_manager {
namespace {

namespace facility = platform::hotkey_facility;

struct Registered {
    std::string module;
    std::shared_ptr<const Handler> handler;
    platform::Hotkey hotkey;
};

struct Registry {
    std::mutex mutex;
    std::map<std::uint32_t, Registered> entries;
};

struct ManagerSlot {
    std::mutex mutex;
    std::shared_ptr<facility::Manager> manager;
};

struct ListenerStarted {
    std::mutex mutex;
    bool started = false;
    // Joined only by tests; the app lets it run until the process ends.
    std::thread thread;
};

Registry& REGISTRY() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& r = *new Registry;
    return r;
}

ManagerSlot& MANAGER() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& m = *new ManagerSlot;
    return m;
}

struct LabelerSlot {
    std::mutex mutex;
    Labeler labeler;
};

LabelerSlot& LABELER() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& l = *new LabelerSlot;
    return l;
}

platform::HotkeyLabel labeled(const std::string& module, const platform::Hotkey& hotkey) {
    Labeler labeler;
    {
        auto& slot = LABELER();
        std::scoped_lock lock(slot.mutex);
        labeler = slot.labeler;
    }
    return labeler ? labeler(module, hotkey) : platform::HotkeyLabel{};
}

ListenerStarted& LISTENER_STARTED() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& l = *new ListenerStarted;
    return l;
}

// Caller holds MANAGER's mutex.
std::expected<facility::Manager*, std::string> manager_locked() {
    auto& slot = MANAGER();
    if (!slot.manager) {
        auto created = facility::create_manager();
        if (!created) {
            return std::unexpected(created.error());
        }
        slot.manager = *created;
    }
    return slot.manager.get();
}

void call_guarded(const Handler& handler, const std::string& module) {
    try {
        handler();
    } catch (...) {
        std::fprintf(stderr, "[brumeta] la hotkey del modulo '%s' ha causato un panic, ignorato\n",
                     module.c_str());
        std::fflush(stderr);
    }
}

void listener_loop() {
    platform::process::name_current_thread("hotkey-listen");
    while (auto event = facility::next_event()) {
        if (!event->pressed) {
            continue;
        }
        std::shared_ptr<const Handler> handler;
        std::string module;
        {
            auto& reg = REGISTRY();
            std::scoped_lock lock(reg.mutex);
            auto it = reg.entries.find(event->id);
            if (it == reg.entries.end()) {
                continue;
            }
            handler = it->second.handler;
            module = it->second.module;
        }
        call_guarded(*handler, module);
    }
}

} // namespace

platform::HotkeyLabel label_for(const std::string& module, const platform::Hotkey& hotkey) {
    return labeled(module, hotkey);
}

void set_labeler(Labeler labeler) {
    auto& slot = LABELER();
    std::scoped_lock lock(slot.mutex);
    slot.labeler = std::move(labeler);
}

std::expected<std::uint32_t, std::string> register_hotkey(const std::string& module,
                                                          const platform::Hotkey& hotkey, Handler handler) {
    // Named before MANAGER is taken: the labeler reads the settings store.
    const auto label = labeled(module, hotkey);
    {
        auto& slot = MANAGER();
        std::scoped_lock lock(slot.mutex);
        auto manager = manager_locked();
        if (!manager) {
            return std::unexpected(manager.error());
        }
        if (auto ok = facility::register_hotkey(**manager, hotkey, label); !ok) {
            return std::unexpected(ok.error());
        }
    }
    const auto id = hotkey.id();
    Registered entry{module, std::make_shared<const Handler>(std::move(handler)), hotkey};
    {
        auto& reg = REGISTRY();
        std::scoped_lock lock(reg.mutex);
        reg.entries.insert_or_assign(id, std::move(entry));
    }
    return id;
}

std::optional<std::string> unavailable() {
    auto& slot = MANAGER();
    std::scoped_lock lock(slot.mutex);
    auto manager = manager_locked();
    if (!manager) {
        return manager.error();
    }
    return std::nullopt;
}

void unregister_module(const std::string& module) {
    auto& reg = REGISTRY();
    std::scoped_lock lock(reg.mutex);
    for (auto it = reg.entries.begin(); it != reg.entries.end();) {
        if (it->second.module != module) {
            ++it;
            continue;
        }
        auto hotkey = it->second.hotkey;
        it = reg.entries.erase(it);
        auto& slot = MANAGER();
        std::scoped_lock manager_lock(slot.mutex);
        if (auto manager = manager_locked()) {
            facility::unregister_hotkey(**manager, hotkey);
        }
    }
}

void ensure_listener() {
    {
        auto& flag = LISTENER_STARTED();
        std::scoped_lock lock(flag.mutex);
        if (flag.started) {
            return;
        }
        flag.started = true;
    }
    // std::thread throws when no thread can be made: left uncaught, that ends the process.
    auto& flag = LISTENER_STARTED();
    std::scoped_lock lock(flag.mutex);
    flag.thread = std::thread(listener_loop);
}

void reset_for_tests() {
    {
        auto& reg = REGISTRY();
        std::scoped_lock lock(reg.mutex);
        reg.entries.clear();
    }
    facility::close_events();
    std::thread listener;
    {
        auto& flag = LISTENER_STARTED();
        std::scoped_lock lock(flag.mutex);
        listener = std::move(flag.thread);
        flag.started = false;
    }
    if (listener.joinable()) {
        listener.join();
    }
    auto& slot = MANAGER();
    std::scoped_lock lock(slot.mutex);
    slot.manager.reset();
}

std::vector<Registration> registrations() {
    auto& reg = REGISTRY();
    std::scoped_lock lock(reg.mutex);
    std::vector<Registration> out;
    out.reserve(reg.entries.size());
    for (const auto& [id, entry] : reg.entries) {
        out.push_back({entry.module, entry.hotkey});
    }
    return out;
}

} // namespace brumeta::hotkey_manager
