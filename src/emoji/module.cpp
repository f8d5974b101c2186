#include "emoji/module.hpp"

#include <array>
#include <string_view>

#include "emoji/commands.hpp"
#include "emoji/usage_store.hpp"

namespace brumeta::emoji {

const modules::Module& module() {
    static constexpr std::array<std::string_view, 3> keys{"KeyE", "Space", "Backquote"};
    static const modules::Module row{
        .id = "emoji_picker",
        .display_name = "Emoji & Simboli",
        .command_prefix = "emoji",
        .hotkey = HotkeySpec{.alt = true, .ctrl = true, .key = "KeyE"},
        .offered_keys = keys,
        .panel =
            platform::shell::WindowSpec{
                .label = "emoji",
                .title = "brumeta",
                .width = 420,
                .height = 420,
                .transparent = true,
                .always_on_top = true,
                .hide_on_focus_loss = true,
            },
        .commands = commands::rows(),
        .schema = usage_store::schema,
    };
    return row;
}

} // namespace brumeta::emoji
