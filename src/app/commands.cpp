// The one table of commands the views can invoke: a name and the handler that answers it.
// The hotkey and hide commands of the modules are generated from their rows.
#include <array>

#include "app/dispatcher.hpp"
#include "app/module_commands.hpp"
#include "desktop/commands.hpp"
#include "launcher/commands.hpp"
#include "modules/commands.hpp"
#include "permissions/commands.hpp"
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

    Row{"launcher_get_hotkey_label", launcher::commands::get_hotkey_label},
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
