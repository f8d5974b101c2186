// A module's row: what the registry, the tray, the windows and the command table know of it.
// Each module folder defines its own row (`<module>/module.cpp`); the table lists them in
// registry order.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hotkeys/module_hotkey.hpp"
#include "platform/shell.hpp"

namespace brumeta::modules {

struct Panel {
    platform::shell::WindowSpec window;
    std::string_view opened_event; // emitted to the panel alone when it is shown
};

struct Module {
    std::string_view id;
    std::string_view display_name;
    // "<prefix>_get_hotkey", "<prefix>_set_hotkey" and, with a panel, "<prefix>_hide".
    std::string_view command_prefix;
    std::optional<hotkeys::ModuleHotkey> hotkey; // none: the window manager binds one per action
    std::optional<Panel> panel;
    // Drops the module's hotkeys and, when enabled, registers them again and starts its
    // background work. Main thread; never fails.
    void (*sync)(bool enabled) = nullptr;
    // The accelerator the tray shows next to the panel's item; unset: the stored hotkey's.
    std::string (*tray_accelerator)() = nullptr;
    // Tests only: stops the module's background threads and forgets its process-wide state.
    void (*reset_for_tests)() = nullptr;
};

// The nine modules in registry order: the order of listing, of the tray menu and of
// synchronisation.
std::span<const Module* const> table();

const Module* find(std::string_view id);

} // namespace brumeta::modules
