#include "window_manager/module.hpp"

#include "hotkeys/hotkey_manager.hpp"

namespace brumeta::window_manager {

const modules::Module& module() {
    static const modules::Module row{
        .id = "window_manager",
        .display_name = "Window Manager",
        .command_prefix = "",
        .hotkey = std::nullopt,
        .panel = std::nullopt,
        .sync = sync,
    };
    return row;
}

void sync(bool /*enabled*/) {
    hotkey_manager::unregister_module("window_manager");
}

} // namespace brumeta::window_manager
