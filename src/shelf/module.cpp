#include "shelf/module.hpp"

#include <array>
#include <string_view>

#include "shelf/commands.hpp"
#include "shelf/store.hpp"

namespace brumeta::shelf {

const modules::Module& module() {
    static constexpr std::array<std::string_view, 4> keys{"KeyS", "KeyD", "Space", "Backquote"};
    static const modules::Module row{
        .id = "shelf",
        .display_name = "Shelf",
        .command_prefix = "shelf",
        .hotkey = HotkeySpec{.alt = true, .ctrl = true, .key = "KeyS"},
        .offered_keys = keys,
        .panel =
            platform::shell::WindowSpec{
                .label = "shelf",
                .title = "brumeta",
                .width = 320,
                .height = 480,
                .transparent = true,
                .always_on_top = true,
                .accepts_file_drops = true,
            },
        .commands = commands::rows(),
        .schema = store::schema,
    };
    return row;
}

} // namespace brumeta::shelf
