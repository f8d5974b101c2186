// Whether each hotkey brumeta tried to register is in force, and why not: the settings view
// shows it beside the editor, since a combination the desktop keeps would otherwise look as if
// it worked. Records are replaced per module on every synchronisation of that module.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "hotkeys/hotkey_spec.hpp"

namespace brumeta::hotkeys {

// Sent to every view, with the full list, whenever a record changes.
inline constexpr const char* states_changed_event = "hotkeys://changed";

// Why a spec registers nothing before the facility is even asked.
inline constexpr const char* unsupported_key_reason = "tasto non supportato";

struct HotkeyState {
    std::string module;
    std::optional<std::string> action; // the window manager's action; nothing for a module's one hotkey
    std::string accelerator;           // of the combination tried (the one in force, when active)
    bool active = false;
    std::optional<std::string> reason; // the facility's text, when not active
    std::string shortcut_id;           // how the hotkey is named to a desktop that assigns keys
    bool operator==(const HotkeyState&) const = default;
};

// {"module", "action", "accelerator", "active", "reason", "desktop_assigns", "trigger"}; absent
// values are null. Where the desktop assigns the keys itself, "desktop_assigns" is true and
// "trigger" the key it reports for the hotkey (null until it has reported one).
nlohmann::ordered_json to_json(const HotkeyState& state);
nlohmann::ordered_json to_json(const std::vector<HotkeyState>& states);

// A record of one attempt: active when `refusal` is empty.
HotkeyState attempt(std::string_view module, std::optional<std::string_view> action, const HotkeySpec& spec,
                    std::optional<std::string> refusal);

// Replaces every record of `module` (none: it tried nothing, e.g. it is off) and emits the
// change event when the list differs. Main thread.
void record_module(std::string_view module, std::vector<HotkeyState> states);

// Start-up: sends the list again whenever the desktop reports other keys for the hotkeys.
void watch_assigned_triggers();

// Every record: modules in the order they were first recorded (start-up synchronises them in
// registry order), each module's records in the order it tried them.
std::vector<HotkeyState> states();

// Tests only: forgets every record.
void reset_states_for_tests();

} // namespace brumeta::hotkeys
