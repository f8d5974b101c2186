#include "pomodoro/module.hpp"

#include "hotkeys/module_hotkey.hpp"
#include "pomodoro/timer.hpp"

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
        .tray_accelerator = nullptr,
        .reset_for_tests = reset_for_tests,
    };
    return row;
}

void sync(bool enabled) {
    if (!hotkeys::resync(module().id, *module().hotkey, enabled, [] { toggle_session(); })) {
        // The title is left for the next tick to clear.
        discard();
        return;
    }
    start_ticker_once();
}

} // namespace brumeta::pomodoro
