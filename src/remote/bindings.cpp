#include "remote/bindings.hpp"

#include "hotkeys/xkb_names.hpp"
#include "modules/module.hpp"
#include "modules/module_hotkeys.hpp"
#include "modules/registry.hpp"

namespace brumeta::remote {
namespace {

using platform::remote::Kind;
using platform::remote::Request;

std::string module_description(const modules::Module& module) {
    if (!module.hotkey_description.empty()) {
        return std::string(module.hotkey_description);
    }
    if (module.panel) {
        return "Apri o chiudi " + std::string(module.display_name);
    }
    return std::string(module.display_name);
}

} // namespace

std::vector<Binding> enabled_bindings() {
    std::vector<Binding> out;
    for (const modules::Module* module : modules::table()) {
        if (!modules::is_enabled(module->id)) {
            continue;
        }
        if (module->hotkey) {
            Binding binding{.id = module->panel ? module->panel->label : std::string(module->id),
                            .description = module_description(*module),
                            .spec = modules::stored_hotkey(*module),
                            .module_id = std::string(module->id),
                            .command = std::nullopt};
            if (module->panel) {
                binding.command = Request{Kind::toggle, module->panel->label};
            }
            out.push_back(std::move(binding));
            continue;
        }
        for (const modules::Action& action : module->actions) {
            out.push_back({.id = std::string(action.name),
                           .description = std::string(action.description),
                           .spec = module->action_hotkey(action.name),
                           .module_id = std::string(module->id),
                           .command = Request{Kind::action, std::string(action.name)}});
        }
    }
    return out;
}

platform::HotkeyLabel label_for(const std::string& module, const platform::Hotkey& hotkey) {
    platform::HotkeyLabel label{.id = module,
                                .description = module,
                                .preferred_trigger = hotkeys::portal_trigger(spec_of(hotkey)).value_or("")};
    const modules::Module* row = modules::find(module);
    if (row == nullptr) {
        return label;
    }
    if (!row->actions.empty()) {
        for (const modules::Action& action : row->actions) {
            if (row->action_hotkey(action.name).to_hotkey() == hotkey) {
                label.id = action.name;
                label.description = action.description;
                break;
            }
        }
        return label;
    }
    label.id = row->panel ? row->panel->label : std::string(row->id);
    label.description = module_description(*row);
    return label;
}

std::string command_text(const Request& request) {
    return std::string("brumeta ") + (request.kind == Kind::toggle ? "--toggle " : "--action ") +
           request.name;
}

} // namespace brumeta::remote
