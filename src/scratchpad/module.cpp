#include "scratchpad/module.hpp"

#include "hotkeys/module_hotkey.hpp"
#include "windows/panels.hpp"

namespace brumeta::scratchpad {

const modules::Module& module() {
    static const modules::Module row{
        .id = "dev_scratchpad",
        .display_name = "Dev Scratchpad",
        .command_prefix = "scratchpad",
        .hotkey = hotkeys::ModuleHotkey{"dev_scratchpad.hotkey", HotkeySpec{true, true, false, false, "KeyH"},
                                        "[brumeta] hotkey dev scratchpad non registrabile: "},
        .panel = modules::Panel{{"scratchpad", "brumeta — Dev Scratchpad", 640, 520, 0, 0, true, true, false,
                                 true, true},
                                "scratchpad://opened"},
        .sync = sync,
    };
    return row;
}

void sync(bool enabled) {
    hotkeys::resync(module().id, *module().hotkey, enabled, [] { windows::toggle_panel(*module().panel); });
}

} // namespace brumeta::scratchpad
