#include "quick_task/module.hpp"

#include <array>
#include <string_view>

#include "quick_task/commands.hpp"
#include "quick_task/store.hpp"

namespace brumeta::quick_task {

const modules::Module& module() {
    static constexpr std::array<std::string_view, 4> keys{"KeyT", "Enter", "Space", "Backquote"};
    static const modules::Module row{
        .id = "quick_task_capture",
        .display_name = "Quick Task Capture",
        .command_prefix = "quick_task",
        .hotkey = HotkeySpec{.alt = true, .ctrl = true, .key = "KeyT"},
        .offered_keys = keys,
        .panel =
            platform::shell::WindowSpec{
                .label = "quick_task",
                .title = "brumeta",
                .width = 480,
                .height = 220,
                .transparent = true,
                .always_on_top = true,
                .hide_on_focus_loss = true,
            },
        .commands = commands::rows(),
        .schema = store::schema,
    };
    return row;
}

} // namespace brumeta::quick_task
