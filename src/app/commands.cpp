// The one table of commands the views can invoke: a name and the handler that answers it.
// The hotkey and hide commands of the modules are generated from their rows.
#include <array>

#include "app/dispatcher.hpp"
#include "app/module_commands.hpp"
#include "emoji/commands.hpp"
#include "launcher/commands.hpp"
#include "modules/commands.hpp"
#include "permissions/commands.hpp"
#include "pomodoro/commands.hpp"
#include "quick_task/commands.hpp"
#include "scratchpad/commands.hpp"
#include "shelf/commands.hpp"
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

    Row{"launcher_get_hotkey_label", launcher::commands::get_hotkey_label},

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
