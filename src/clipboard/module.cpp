#include "clipboard/module.hpp"

#include "clipboard/poller.hpp"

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
        .tray_accelerator = nullptr,
        .reset_for_tests = poller::reset_for_tests,
    };
    return row;
}

void sync(bool enabled) {
    poller::set_polling_enabled(enabled);
    if (hotkeys::resync(module().id, *module().hotkey, enabled,
                        [] { windows::toggle_panel(*module().panel); })) {
        poller::start_poller_once();
    }
}

} // namespace brumeta::clipboard
