// The one place where global hotkeys are registered and their presses dispatched.
//
// Locks: REGISTRY before MANAGER; registration never holds both; LISTENER_STARTED alone.
// Handlers run on the listener thread, one at a time, never under a lock.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/types.hpp"

namespace brumeta::hotkey_manager {

using Handler = std::function<void()>;

// Registers `hotkey` for `module`; returns the hotkey id or the facility's error text.
// Any thread.
std::expected<std::uint32_t, std::string> register_hotkey(const std::string& module,
                                                          const platform::Hotkey& hotkey, Handler handler);

// Why no hotkey can be registered at all (the session offers global hotkeys to no
// application), or nothing when they can. Any thread.
std::optional<std::string> unavailable();

// How a module's hotkey is named to a desktop that binds keys itself; set once at start-up.
// Without one, hotkeys go unnamed.
using Labeler =
    std::function<platform::HotkeyLabel(const std::string& module, const platform::Hotkey& hotkey)>;
void set_labeler(Labeler labeler);
// The labeler's name for `module`'s `hotkey` (an empty label without a labeler). Any thread.
platform::HotkeyLabel label_for(const std::string& module, const platform::Hotkey& hotkey);

// Drops every hotkey of `module`. Never fails; harmless when it holds none.
void unregister_module(const std::string& module);

// Starts the listener thread the first time; later calls do nothing.
void ensure_listener();

// Tests only: drops every registration and the facility's manager, and stops the listener
// thread (waiting for it), so the next test starts from a process that never used hotkeys.
void reset_for_tests();

// Number of live registrations of `module` (tests and the devhost).
struct Registration {
    std::string module;
    platform::Hotkey hotkey;
};
std::vector<Registration> registrations();

} // namespace brumeta::hotkey_manager
