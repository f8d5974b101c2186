// A module's row: what the registry, the tray, the windows, the store and the command table
// know of it. Each module folder defines its own row (`<module>/module.cpp`); the table lists
// them in registry order. What follows from the id and the panel's label is derived here, not
// written in the rows.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "command/row.hpp"
#include "hotkeys/hotkey_spec.hpp"
#include "hotkeys/module_hotkey.hpp"
#include "platform/shell.hpp"

namespace brumeta::modules {

// One of a module's actions: run by a hotkey of its own and by "brumeta --action <name>".
struct Action {
    std::string_view name = {};
    // What it does, as a desktop that binds keys itself lists it.
    std::string_view description = {};
};

struct Module {
    std::string_view id = {};
    std::string_view display_name = {};
    // "<prefix>_get_hotkey", "<prefix>_set_hotkey" and, with a panel, "<prefix>_hide".
    std::string_view command_prefix = {};
    // The default of the module's one hotkey; none: the window manager binds one per action.
    std::optional<HotkeySpec> hotkey = {};
    // The name in "[brumeta] hotkey <name> non registrabile: "; empty: the id with spaces.
    std::string_view hotkey_log_name = {};
    // What the one hotkey does, as a desktop that binds keys itself lists it; empty: "Apri o
    // chiudi <display name>" for a panel, the display name otherwise.
    std::string_view hotkey_description = {};
    // The actions, in registration order, each with a hotkey of its own (a module with actions
    // has no one hotkey): the stored combination of one, and how one is carried out (any thread
    // but the main one; waits for the desktop; fails with an Italian sentence).
    std::span<const Action> actions = {};
    HotkeySpec (*action_hotkey)(std::string_view action) = nullptr;
    std::expected<void, std::string> (*run_action)(std::string_view action) = nullptr;
    // The keys the settings view's hotkey editor offers, in display order.
    std::span<const std::string_view> offered_keys = {};
    std::optional<platform::shell::WindowSpec> panel = {};
    // The module's own commands, appended to the command table.
    std::span<const command::Row> commands = {};
    // Idempotent statements creating the module's tables.
    std::string_view schema = {};
    // Start-up, once the store is open and no earlier instance runs: the module's work on its
    // files in the data folder. Main thread.
    void (*start)(const std::filesystem::path& data_dir) = nullptr;
    // Drops the module's hotkeys and, when enabled, registers them again and starts its
    // background work. Main thread; never fails. Unset: the standard one (the hotkey toggles the
    // panel).
    void (*sync)(bool enabled) = nullptr;
    // The accelerator the tray shows next to the panel's item; unset: the stored hotkey's.
    std::string (*tray_accelerator)() = nullptr;
    // Tests only: stops the module's background threads and forgets its process-wide state.
    void (*reset_for_tests)() = nullptr;
};

// The modules in registry order: the order of listing, of the tray menu and of
// synchronisation.
std::span<const Module* const> table();

const Module* find(std::string_view id);

// "<id>.hotkey".
std::string hotkey_setting_key(const Module& module);

// The module's one hotkey: its setting, default and log line. The module must have a hotkey.
hotkeys::ModuleHotkey hotkey_of(const Module& module);

// "<panel label>://opened": emitted to the panel alone when it is shown.
std::string opened_event(const platform::shell::WindowSpec& panel);

// The module's own sync, else the standard one. Main thread.
void sync(const Module& module, bool enabled);

} // namespace brumeta::modules
