// The key table: KeyboardEvent code names to X keysyms.
#include "platform/linux/keyboard/x11_keys.hpp"

#include <array>
#include <string>

#include <X11/X.h>
#include <X11/keysym.h>

namespace brumeta::platform::linux_desktop {
namespace {

struct KeyName {
    HotkeyKey key;
    std::string_view name;
    unsigned long keysym;
};

constexpr std::array<KeyName, 22> key_table{{
    {HotkeyKey::KeyC, "KeyC", XK_c},
    {HotkeyKey::KeyD, "KeyD", XK_d},
    {HotkeyKey::KeyE, "KeyE", XK_e},
    {HotkeyKey::KeyF, "KeyF", XK_f},
    {HotkeyKey::KeyG, "KeyG", XK_g},
    {HotkeyKey::KeyH, "KeyH", XK_h},
    {HotkeyKey::KeyI, "KeyI", XK_i},
    {HotkeyKey::KeyJ, "KeyJ", XK_j},
    {HotkeyKey::KeyK, "KeyK", XK_k},
    {HotkeyKey::KeyN, "KeyN", XK_n},
    {HotkeyKey::KeyP, "KeyP", XK_p},
    {HotkeyKey::KeyS, "KeyS", XK_s},
    {HotkeyKey::KeyT, "KeyT", XK_t},
    {HotkeyKey::KeyU, "KeyU", XK_u},
    {HotkeyKey::KeyV, "KeyV", XK_v},
    {HotkeyKey::ArrowUp, "ArrowUp", XK_Up},
    {HotkeyKey::ArrowDown, "ArrowDown", XK_Down},
    {HotkeyKey::ArrowLeft, "ArrowLeft", XK_Left},
    {HotkeyKey::ArrowRight, "ArrowRight", XK_Right},
    {HotkeyKey::Space, "Space", XK_space},
    {HotkeyKey::Enter, "Enter", XK_Return},
    {HotkeyKey::Backquote, "Backquote", XK_grave},
}};

// Keys outside the hotkey table can still appear in an accelerator text (a stored spec the
// facility cannot register is shown all the same): letters, digits and function keys.
std::optional<unsigned long> keysym_of_name(std::string_view name) {
    for (const auto& k : key_table) {
        if (k.name == name) {
            return k.keysym;
        }
    }
    if (name.size() == 4 && name.starts_with("Key") && name[3] >= 'A' && name[3] <= 'Z') {
        return XK_a + static_cast<unsigned long>(name[3] - 'A');
    }
    if (name.size() == 6 && name.starts_with("Digit") && name[5] >= '0' && name[5] <= '9') {
        return XK_0 + static_cast<unsigned long>(name[5] - '0');
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 24) {
            return XK_F1 + static_cast<unsigned long>(n - 1);
        }
    }
    return std::nullopt;
}

} // namespace

unsigned long keysym_of(HotkeyKey key) {
    for (const auto& k : key_table) {
        if (k.key == key) {
            return k.keysym;
        }
    }
    return NoSymbol;
}

unsigned int x11_modifiers(std::uint32_t modifiers) {
    unsigned int mask = 0;
    if ((modifiers & mod_alt) != 0U) {
        mask |= Mod1Mask;
    }
    if ((modifiers & mod_ctrl) != 0U) {
        mask |= ControlMask;
    }
    if ((modifiers & mod_shift) != 0U) {
        mask |= ShiftMask;
    }
    if ((modifiers & mod_meta) != 0U) {
        mask |= Mod4Mask;
    }
    return mask;
}

std::optional<Accelerator> parse_accelerator(std::string_view text) {
    Accelerator accel;
    while (true) {
        const auto plus = text.find('+');
        if (plus == std::string_view::npos) {
            break;
        }
        const auto part = text.substr(0, plus);
        if (part == "ctrl") {
            accel.modifiers |= ControlMask;
        } else if (part == "alt") {
            accel.modifiers |= Mod1Mask;
        } else if (part == "shift") {
            accel.modifiers |= ShiftMask;
        } else if (part == "cmd") {
            accel.modifiers |= Mod4Mask;
        } else {
            return std::nullopt;
        }
        text.remove_prefix(plus + 1);
    }
    auto keysym = keysym_of_name(text);
    if (!keysym) {
        return std::nullopt;
    }
    accel.keysym = *keysym;
    return accel;
}

} // namespace brumeta::platform::linux_desktop
