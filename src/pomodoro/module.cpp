#include "pomodoro/module.hpp"

#include "hotkeys/module_hotkey.hpp"

namespace brumeta::pomodoro {

const modules::Module& module() {
    static const modules::Module row{
        .id = "pomodoro_timer",
        .display_name = "Pomodoro Timer",
        .command_prefix = "pomodoro",
        .hotkey = hotkeys::ModuleHotkey{"pomodoro_timer.hotkey", HotkeySpec{true, true, false, false, "KeyP"},
                                        "[brumeta] hotkey pomodoro non registrabile: "},
        .panel = std::nullopt,
        .sync = sync,
    };
    return row;
}

void sync(bool enabled) {
    hotkeys::resync(module().id, *module().hotkey, enabled, [] {});
}

} // namespace brumeta::pomodoro
