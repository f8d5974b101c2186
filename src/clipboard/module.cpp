#include "clipboard/module.hpp"

#include <array>
#include <string_view>

#include "clipboard/commands.hpp"
#include "clipboard/history_store.hpp"
#include "clipboard/paste_queue.hpp"
#include "clipboard/poller.hpp"
#include "hotkeys/module_hotkey.hpp"
#include "platform/shell.hpp"
#include "windows/panels.hpp"

namespace brumeta::clipboard {

const modules::Module& module() {
    static constexpr std::array<std::string_view, 4> keys{"KeyV", "KeyC", "Space", "Backquote"};
    static const modules::Module row{
        .id = "clipboard_manager",
        .display_name = "Clipboard Manager",
        .command_prefix = "clipboard",
        .hotkey = HotkeySpec{.alt = true, .ctrl = true, .key = "KeyV"},
        .offered_keys = keys,
        .panel = platform::shell::WindowSpec{.label = "clipboard",
                                             .title = "brumeta",
                                             .width = 420,
                                             .height = 520,
                                             .transparent = true,
                                             .always_on_top = true,
                                             .hide_on_focus_loss = true},
        .commands = commands::rows(),
        .schema = history::schema,
        .start = start,
        .sync = sync,
        .reset_for_tests =
            [] {
                poller::reset_for_tests();
                paste_queue::clear();
            },
    };
    return row;
}

void start(const std::filesystem::path& data_dir) {
    const auto images = data_dir / history::images_dir_name;
    platform::shell::set_image_folder(images);
    history::remove_orphan_images(images);
}

void sync(bool enabled) {
    poller::set_polling_enabled(enabled);
    if (hotkeys::resync(module().id, modules::hotkey_of(module()), enabled,
                        [] { windows::toggle_panel(*module().panel); })) {
        poller::start_poller_once();
    }
}

} // namespace brumeta::clipboard
