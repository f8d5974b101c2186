#include "shelf/module.hpp"

#include "hotkeys/module_hotkey.hpp"
#include "windows/panels.hpp"

namespace brumeta::shelf {

const modules::Module& module() {
    static const modules::Module row{
        .id = "shelf",
        .display_name = "Shelf",
        .command_prefix = "shelf",
        .hotkey = hotkeys::ModuleHotkey{"shelf.hotkey", HotkeySpec{true, true, false, false, "KeyS"},
                                        "[brumeta] hotkey shelf non registrabile: "},
        .panel = modules::Panel{{"shelf", "brumeta", 320, 480, 0, 0, false, false, true, true, false},
                                "shelf://opened"},
        .sync = sync,
    };
    return row;
}

void sync(bool enabled) {
    hotkeys::resync(module().id, *module().hotkey, enabled, [] { windows::toggle_panel(*module().panel); });
}

} // namespace brumeta::shelf
