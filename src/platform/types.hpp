// Value types spoken across the platform seams. No logic, no platform headers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brumeta::platform {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Rect&) const = default;
};

// One entry of the tray menu; `separator` entries carry nothing else.
struct MenuItem {
    std::string id;
    std::string label;
    bool enabled = false;
    std::optional<std::string> accelerator;
    bool separator = false;
    bool operator==(const MenuItem&) const = default;
};
using Menu = std::vector<MenuItem>;

// Modifier bits of a global hotkey.
enum Modifier : std::uint32_t {
    mod_alt = 1U << 0U,   // Option on macOS, Alt (Mod1) on X11
    mod_ctrl = 1U << 1U,  // Control
    mod_shift = 1U << 2U, // Shift
    mod_meta = 1U << 3U,  // Command on macOS, Super (Mod4) on X11
};

// The keys a global hotkey can use; names follow the KeyboardEvent code values.
enum class HotkeyKey : std::uint32_t {
    KeyC = 1,
    KeyD,
    KeyE,
    KeyF,
    KeyG,
    KeyH,
    KeyI,
    KeyJ,
    KeyK,
    KeyN,
    KeyP,
    KeyS,
    KeyT,
    KeyU,
    KeyV,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Space,
    Enter,
    Backquote,
};

// A modifier set plus one key. Equal combinations have equal ids.
struct Hotkey {
    std::uint32_t modifiers = 0;
    HotkeyKey key = HotkeyKey::Space;
    [[nodiscard]] std::uint32_t id() const {
        return (static_cast<std::uint32_t>(key) << 4U) | (modifiers & 0xFU);
    }
    bool operator==(const Hotkey&) const = default;
};

// How a hotkey is presented to a desktop that binds keys itself (a shortcut portal): an id a
// person can recognise in the desktop's shortcut settings, an Italian description, and the
// combination the person chose, in the portal's notation ("CTRL+ALT+v"), as the preferred key.
struct HotkeyLabel {
    std::string id;
    std::string description;
    std::string preferred_trigger;
};

} // namespace brumeta::platform
