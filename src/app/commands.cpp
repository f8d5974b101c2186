// The one table of commands the views can invoke: the app's own rows, then each module's rows
// in module-table order, then the hotkey and hide commands generated from the module rows.
#include <array>

#include "app/dispatcher.hpp"
#include "app/module_commands.hpp"
#include "command/row.hpp"
#include "desktop/commands.hpp"
#include "modules/commands.hpp"
#include "modules/module.hpp"
#include "permissions/commands.hpp"
#include "windows/commands.hpp"

namespace brumeta::app {
namespace {

constexpr std::array app_rows{
    command::Row{"list_modules", modules::commands::list},
    command::Row{"list_module_details", modules::commands::details},
    command::Row{"set_module_enabled", modules::commands::set_enabled},
    command::Row{"list_hotkey_states", modules::commands::list_hotkey_states},
    command::Row{"get_permission_status", permissions::commands::status},
    command::Row{"open_permission_settings", permissions::commands::open_settings_pane},
    command::Row{"open_settings", windows::commands::open_settings},
    command::Row{"close_settings_window", windows::commands::close_settings},
    command::Row{"quit_app", windows::commands::quit_app},
    command::Row{"get_desktop_notices", desktop::commands::get_notices},
    command::Row{"get_desktop_capabilities", desktop::commands::get_capabilities},
};

} // namespace

const std::vector<Command>& commands() {
    static const std::vector<Command> all = [] {
        std::vector<Command> out;
        out.reserve(std::size(app_rows));
        for (const auto& row : app_rows) {
            out.push_back({std::string(row.name), row.run, row.runs});
        }
        for (const modules::Module* module : modules::table()) {
            for (const auto& row : module->commands) {
                out.push_back({std::string(row.name), row.run, row.runs});
            }
        }
        for (auto& generated : module_hotkey_commands()) {
            out.push_back(std::move(generated));
        }
        return out;
    }();
    return all;
}

} // namespace brumeta::app
