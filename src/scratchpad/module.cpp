#include "scratchpad/module.hpp"

#include <array>
#include <string_view>

#include "scratchpad/commands.hpp"

namespace brumeta::scratchpad {

const modules::Module& module() {
    static constexpr std::array<std::string_view, 4> keys{"KeyH", "KeyJ", "Space", "Backquote"};
    static const modules::Module row{
        .id = "dev_scratchpad",
        .display_name = "Dev Scratchpad",
        .command_prefix = "scratchpad",
        .hotkey = HotkeySpec{.alt = true, .ctrl = true, .key = "KeyH"},
        .offered_keys = keys,
        .panel =
            platform::shell::WindowSpec{
                .label = "scratchpad",
                .title = "brumeta — Dev Scratchpad",
                .width = 640,
                .height = 520,
                .resizable = true,
                .decorations = true,
                .always_on_top = true,
                .hide_on_focus_loss = true,
            },
        .commands = commands::rows(),
    };
    return row;
}

} // namespace brumeta::scratchpad
