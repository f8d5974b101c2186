// Hotkey keys and accelerator texts in X11 terms (keysyms and core modifier masks).
#pragma once

#include <optional>
#include <string_view>

#include "platform/types.hpp"

namespace brumeta::platform::linux_desktop {

// The X keysym of a hotkey key (KeyC → c, ArrowUp → Up, Enter → Return, Backquote → grave).
unsigned long keysym_of(HotkeyKey key);

// X core modifier mask of a hotkey's modifiers: alt → Mod1, ctrl → Control, shift → Shift,
// meta → Mod4 (Super).
unsigned int x11_modifiers(std::uint32_t modifiers);

struct Accelerator {
    unsigned long keysym = 0;
    unsigned int modifiers = 0; // X core modifier mask
};

// Reads an accelerator text such as "ctrl+alt+KeyV" or "cmd+Space" (modifiers ctrl, alt,
// shift, cmd; the key as a KeyboardEvent code). Nothing when a part is not understood.
std::optional<Accelerator> parse_accelerator(std::string_view text);

} // namespace brumeta::platform::linux_desktop
