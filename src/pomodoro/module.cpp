#include "pomodoro/module.hpp"

#include <array>
#include <string_view>

#include "hotkeys/module_hotkey.hpp"
#include "pomodoro/commands.hpp"
#include "pomodoro/store.hpp"
#include "pomodoro/timer.hpp"

namespace brumeta::pomodoro {

const modules::Module& module() {
    static constexpr std::array<std::string_view, 3> keys{"KeyP", "Space", "Backquote"};
    static const modules::Module row{
        .id = "pomodoro_timer",
        .display_name = "Pomodoro Timer",
        .command_prefix = "pomodoro",
        .hotkey = HotkeySpec{.alt = true, .ctrl = true, .key = "KeyP"},
        .hotkey_log_name = "pomodoro",
        .hotkey_description = "Avvia o ferma il pomodoro",
        .offered_keys = keys,
        .commands = commands::rows(),
        .schema = store::schema,
        .sync = sync,
        .reset_for_tests = reset_for_tests,
    };
    return row;
}

void sync(bool enabled) {
    if (!hotkeys::resync(module().id, modules::hotkey_of(module()), enabled, [] { toggle_session(); })) {
        // The title is left for the next tick to clear.
        discard();
        return;
    }
    start_ticker_once();
}

} // namespace brumeta::pomodoro
