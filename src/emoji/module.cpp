#include "emoji/module.hpp"

#include "hotkeys/module_hotkey.hpp"
#include "windows/panels.hpp"

namespace brumeta::emoji {

const modules::Module& module() {
    static const modules::Module row{
        .id = "emoji_picker",
        .display_name = "Emoji & Simboli",
        .command_prefix = "emoji",
        .hotkey = hotkeys::ModuleHotkey{"emoji_picker.hotkey", HotkeySpec{true, true, false, false, "KeyE"},
                                        "[brumeta] hotkey emoji picker non registrabile: "},
        .panel = modules::Panel{{"emoji", "brumeta", 420, 420, 0, 0, false, false, true, true, true},
                                "emoji://opened"},
        .sync = sync,
    };
    return row;
}

void sync(bool enabled) {
    hotkeys::resync(module().id, *module().hotkey, enabled, [] { windows::toggle_panel(*module().panel); });
}

} // namespace brumeta::emoji
