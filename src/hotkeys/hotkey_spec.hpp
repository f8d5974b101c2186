// A global hotkey as the system describes it: four modifier flags and a key name.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/types.hpp"

namespace brumeta {

struct HotkeySpec {
    bool alt = false;   // Option
    bool ctrl = false;  // Control
    bool shift = false; // Shift
    bool meta = false;  // Command
    std::string key;    // KeyboardEvent code value, e.g. "KeyV", "Space"

    bool operator==(const HotkeySpec&) const = default;

    // The facility's hotkey, or nothing when the key is not one of the supported names.
    [[nodiscard]] std::optional<platform::Hotkey> to_hotkey() const;
    // "ctrl+alt+shift+cmd+<key>" with only the held modifiers; the key copied verbatim.
    [[nodiscard]] std::string accelerator_string() const;
    // "Ctrl+Option+Shift+Cmd+<key>", the launcher's human-readable form.
    [[nodiscard]] std::string display_label() const;
};

// The spec that converts to `hotkey`.
HotkeySpec spec_of(const platform::Hotkey& hotkey);

// JSON object with the members alt, ctrl, shift, meta, key in this order.
nlohmann::ordered_json to_json(const HotkeySpec& spec);
// "key" required; missing flags read as false; a member of the wrong type makes it unreadable.
std::optional<HotkeySpec> hotkey_spec_from_json(const nlohmann::ordered_json& value);
// Compact JSON text, as stored in the settings.
std::string to_json_text(const HotkeySpec& spec);
std::optional<HotkeySpec> hotkey_spec_from_text(const std::string& text);

} // namespace brumeta
