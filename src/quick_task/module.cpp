#include "quick_task/module.hpp"

#include "hotkeys/module_hotkey.hpp"
#include "windows/panels.hpp"

namespace brumeta::quick_task {

const modules::Module& module() {
    static const modules::Module row{
        .id = "quick_task_capture",
        .display_name = "Quick Task Capture",
        .command_prefix = "quick_task",
        .hotkey =
            hotkeys::ModuleHotkey{"quick_task_capture.hotkey", HotkeySpec{true, true, false, false, "KeyT"},
                                  "[brumeta] hotkey quick task capture non registrabile: "},
        .panel = modules::Panel{{"quick_task", "brumeta", 480, 220, 0, 0, false, false, true, true, true},
                                "quick_task://opened"},
        .sync = sync,
    };
    return row;
}

void sync(bool enabled) {
    hotkeys::resync(module().id, *module().hotkey, enabled, [] { windows::toggle_panel(*module().panel); });
}

} // namespace brumeta::quick_task
