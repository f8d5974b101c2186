// Global hotkeys registered with the window system.
//
// Register/unregister may be called from any thread. One consumer blocks on `next_event`.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/types.hpp"

namespace brumeta::platform::hotkey_facility {

// The facility's manager; its definition belongs to the platform.
struct Manager;

std::expected<std::shared_ptr<Manager>, std::string> create_manager();

// Fails with a text when the combination is already registered in this process or is
// refused by the system or another application. `label` names the hotkey where the desktop
// binds keys itself; a key grab ignores it.
std::expected<void, std::string> register_hotkey(Manager& manager, const Hotkey& hotkey,
                                                 const HotkeyLabel& label = {});

// Result deliberately absent: callers never act on it.
void unregister_hotkey(Manager& manager, const Hotkey& hotkey);

struct Event {
    std::uint32_t id = 0;
    bool pressed = true; // false: released
};

// Blocks until the next hotkey event; nullopt when the channel is closed.
std::optional<Event> next_event();

// Where the desktop assigns the keys itself (a shortcut portal) rather than granting the
// combination asked for: whether it does, the key it reports for the hotkey registered under
// `label_id` (nothing while it has reported none), and a call on the main thread whenever its
// reports change. A key grab assigns nothing and never calls.
bool desktop_assigns_keys();
std::optional<std::string> assigned_trigger(const std::string& label_id);
void watch_assigned_triggers(std::function<void()> on_change);

// Closes the channel: `next_event` returns nullopt until the next `create_manager` opens it
// again. Lets tests stop the consumer thread; the app never calls it.
void close_events();

} // namespace brumeta::platform::hotkey_facility
