#include "snippets/module.hpp"

#include "hotkeys/module_hotkey.hpp"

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
    };
    return row;
}

void sync(bool enabled) {
    hotkeys::resync(module().id, *module().hotkey, enabled, [] {});
}

} // namespace brumeta::snippets
