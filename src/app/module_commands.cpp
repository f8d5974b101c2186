#include "app/module_commands.hpp"

#include "modules/module_hotkeys.hpp"
#include "windows/panels.hpp"

namespace brumeta::app {

std::vector<Command> module_hotkey_commands() {
    std::vector<Command> out;
    for (const modules::Module* module : modules::table()) {
        if (!module->hotkey) {
            continue;
        }
        const std::string prefix(module->command_prefix);
        out.push_back({prefix + "_get_hotkey", [module](const command::Reader&) -> command::Result {
                           return to_json(modules::stored_hotkey(*module));
                       }});
        out.push_back({prefix + "_set_hotkey", [module](const command::Reader& args) -> command::Result {
                           auto spec = args.hotkey_spec("spec");
                           if (!spec) {
                               return std::unexpected(spec.error());
                           }
                           return command::null_or(modules::set_hotkey(*module, *spec));
                       }});
        if (module->panel) {
            out.push_back({prefix + "_hide",
                           [module](const command::Reader&) -> command::Result {
                               windows::hide_panel(*module->panel);
                               return Json(nullptr);
                           },
                           command::Runs::at_once});
        }
    }
    return out;
}

} // namespace brumeta::app
