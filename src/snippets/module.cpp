#include "snippets/module.hpp"

#include "hotkeys/module_hotkey.hpp"
#include "paste/paste.hpp"
#include "snippets/expansion.hpp"

namespace brumeta::snippets {

const modules::Module& module() {
    static const modules::Module row{
        .id = "snippet_manager",
        .display_name = "Snippet Manager",
        .command_prefix = "snippets",
        .hotkey =
            hotkeys::ModuleHotkey{"snippet_manager.hotkey", HotkeySpec{true, true, false, false, "KeyN"},
                                  "[brumeta] hotkey snippet manager non registrabile: "},
        .panel = std::nullopt,
        .sync = sync,
        .tray_accelerator = nullptr,
        .reset_for_tests =
            [] {
                expansion::reset_for_tests();
                paste::reset_for_tests();
            },
    };
    return row;
}

void sync(bool enabled) {
    expansion::set_enabled(enabled);
    if (hotkeys::resync(module().id, *module().hotkey, enabled, expansion::toggle_paused)) {
        expansion::start_tap_once();
    }
}

} // namespace brumeta::snippets
