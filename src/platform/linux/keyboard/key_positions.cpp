#include "platform/linux/keyboard/key_positions.hpp"

#include <array>

namespace brumeta::platform::linux_desktop {
namespace {

struct PostedKey {
    keyboard::KeyCode mac;
    unsigned long keysym;
    unsigned evdev;
};

// V (the paste shortcut) and Delete (the backspaces erasing a snippet's trigger).
constexpr std::array<PostedKey, 2> posted_keys{{
    {.mac = 0x09, .keysym = 0x0076, .evdev = 47}, // XK_v, KEY_V
    {.mac = 0x33, .keysym = 0xff08, .evdev = 14}, // XK_BackSpace, KEY_BACKSPACE
}};

} // namespace

unsigned long posted_keysym(keyboard::KeyCode mac) {
    for (const auto& k : posted_keys) {
        if (k.mac == mac) {
            return k.keysym;
        }
    }
    return 0;
}

unsigned evdev_code(keyboard::KeyCode mac) {
    for (const auto& k : posted_keys) {
        if (k.mac == mac) {
            return k.evdev;
        }
    }
    return 0;
}

} // namespace brumeta::platform::linux_desktop
