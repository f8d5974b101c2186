// The one table of commands the views can invoke: a name and the handler that answers it.
// The hotkey and hide commands of the modules are generated from their rows.
#include <array>

#include "app/dispatcher.hpp"
#include "app/module_commands.hpp"
#include "clipboard/commands.hpp"
#include "desktop/commands.hpp"
#include "emoji/commands.hpp"
#include "launcher/commands.hpp"
#include "modules/commands.hpp"
#include "permissions/commands.hpp"
#include "pomodoro/commands.hpp"
#include "quick_task/commands.hpp"
#include "scratchpad/commands.hpp"
#include "shelf/commands.hpp"
#include "snippets/commands.hpp"
#include "window_manager/commands.hpp"
#include "windows/commands.hpp"

namespace brumeta::app {
namespace {

struct Row {
    std::string_view name;
    command::Handler run;
};

constexpr std::array rows{
    Row{"list_modules", modules::commands::list},
    Row{"set_module_enabled", modules::commands::set_enabled},
    Row{"get_permission_status", permissions::commands::status},
    Row{"open_permission_settings", permissions::commands::open_settings_pane},
    Row{"open_settings", windows::commands::open_settings},
    Row{"close_settings_window", windows::commands::close_settings},
    Row{"quit_app", windows::commands::quit_app},
    Row{"get_desktop_notices", desktop::commands::get_notices},
    Row{"get_desktop_capabilities", desktop::commands::get_capabilities},

    Row{"launcher_get_hotkey_label", launcher::commands::get_hotkey_label},
    Row{"launcher_search", launcher::commands::search},
    Row{"launcher_open", launcher::commands::open},
    Row{"launcher_reindex", launcher::commands::reindex},

    Row{"clipboard_list", clipboard::commands::list},
    Row{"clipboard_toggle_pin", clipboard::commands::toggle_pin},
    Row{"clipboard_delete", clipboard::commands::delete_item},
    Row{"clipboard_get_max_items", clipboard::commands::get_max_items},
    Row{"clipboard_set_max_items", clipboard::commands::set_max_items},
    Row{"clipboard_paste", clipboard::commands::paste},

    Row{"snippets_list", snippets::commands::list},
    Row{"snippets_create", snippets::commands::create},
    Row{"snippets_delete", snippets::commands::delete_snippet},
    Row{"snippets_is_paused", snippets::commands::is_paused},

    Row{"wm_list_hotkeys", window_manager::commands::list_hotkeys},
    Row{"wm_set_hotkey", window_manager::commands::set_hotkey},
    Row{"wm_save_layout", window_manager::commands::save_layout},
    Row{"wm_apply_layout", window_manager::commands::apply_layout},
    Row{"wm_delete_layout", window_manager::commands::delete_layout},
    Row{"wm_list_layouts", window_manager::commands::list_layouts},

    Row{"pomodoro_start", pomodoro::commands::start},
    Row{"pomodoro_stop", pomodoro::commands::stop},
    Row{"pomodoro_status", pomodoro::commands::status},
    Row{"pomodoro_get_settings", pomodoro::commands::get_settings},
    Row{"pomodoro_set_settings", pomodoro::commands::set_settings},
    Row{"pomodoro_stats", pomodoro::commands::stats},

    Row{"scratchpad_json_format", scratchpad::commands::json_format},
    Row{"scratchpad_base64_encode", scratchpad::commands::base64_encode},
    Row{"scratchpad_base64_decode", scratchpad::commands::base64_decode},
    Row{"scratchpad_hash", scratchpad::commands::hash},
    Row{"scratchpad_url_encode", scratchpad::commands::url_encode},
    Row{"scratchpad_url_decode", scratchpad::commands::url_decode},
    Row{"scratchpad_regex_test", scratchpad::commands::regex_test},

    Row{"emoji_search", emoji::commands::search},
    Row{"emoji_insert", emoji::commands::insert},

    Row{"shelf_list", shelf::commands::list},
    Row{"shelf_add_text", shelf::commands::add_text},
    Row{"shelf_add_files", shelf::commands::add_files},
    Row{"shelf_remove", shelf::commands::remove},
    Row{"shelf_clear", shelf::commands::clear},
    Row{"shelf_reveal", shelf::commands::reveal},

    Row{"quick_task_capture", quick_task::commands::capture},
    Row{"quick_task_recent", quick_task::commands::recent},
};

} // namespace

const std::vector<Command>& commands() {
    static const std::vector<Command> all = [] {
        std::vector<Command> out;
        out.reserve(rows.size());
        for (const auto& row : rows) {
            out.push_back({std::string(row.name), row.run});
        }
        for (auto& generated : module_hotkey_commands()) {
            out.push_back(std::move(generated));
        }
        return out;
    }();
    return all;
}

} // namespace brumeta::app
