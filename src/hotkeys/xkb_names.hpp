// A hotkey written the way desktops that bind keys themselves read it: key names of XKB
// (what Sway's `bindsym`, the shortcut portal's triggers and GNOME's settings use).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hotkeys/hotkey_spec.hpp"

namespace brumeta::hotkeys {

// "v", "Left", "space", "Return", "grave"; nothing for a key the specs never hold.
std::optional<std::string> xkb_key_name(std::string_view code);

// "Ctrl+Alt+v" with Mod4 for the logo key (Sway's bindsym).
std::optional<std::string> sway_binding(const HotkeySpec& spec);
// "CTRL+ALT+v" with LOGO (the shortcut portal's preferred trigger).
std::optional<std::string> portal_trigger(const HotkeySpec& spec);
// "Ctrl+Alt+V" with Super, for people.
std::string readable_binding(const HotkeySpec& spec);

} // namespace brumeta::hotkeys
