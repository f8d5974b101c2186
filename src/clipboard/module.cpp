#include "clipboard/module.hpp"

#include "hotkeys/module_hotkey.hpp"
#include "windows/panels.hpp"

namespace brumeta::clipboard {

const modules::Module& module() {
    static const modules::Module row{
        .id = "clipboard_manager",
        .display_name = "Clipboard Manager",
        .command_prefix = "clipboard",
        .hotkey =
            hotkeys::ModuleHotkey{"clipboard_manager.hotkey", HotkeySpec{true, true, false, false, "KeyV"},
                                  "[brumeta] hotkey clipboard manager non registrabile: "},
        .panel = modules::Panel{{"clipboard", "brumeta", 420, 520, 0, 0, false, false, true, true, true},
                                "clipboard://opened"},
        .sync = sync,
    };
    return row;
}

void sync(bool enabled) {
    hotkeys::resync(module().id, *module().hotkey, enabled, [] { windows::toggle_panel(*module().panel); });
}

} // namespace brumeta::clipboard
