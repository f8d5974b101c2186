#include "snippets/module.hpp"

#include <array>
#include <string_view>

#include "hotkeys/module_hotkey.hpp"
#include "paste/paste.hpp"
#include "snippets/commands.hpp"
#include "snippets/expansion.hpp"
#include "snippets/store.hpp"

namespace brumeta::snippets {

const modules::Module& module() {
    static constexpr std::array<std::string_view, 3> keys{"KeyN", "Space", "Backquote"};
    static const modules::Module row{
        .id = "snippet_manager",
        .display_name = "Snippet Manager",
        .command_prefix = "snippets",
        .hotkey = HotkeySpec{.alt = true, .ctrl = true, .key = "KeyN"},
        .hotkey_description = "Sospendi o riprendi l'espansione degli snippet",
        .offered_keys = keys,
        .commands = commands::rows(),
        .schema = store::schema,
        .sync = sync,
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
    if (hotkeys::resync(module().id, modules::hotkey_of(module()), enabled, expansion::toggle_paused)) {
        expansion::start_tap_once();
    }
}

} // namespace brumeta::snippets
