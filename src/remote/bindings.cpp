#include "remote/bindings.hpp"

#include <array>
#include <utility>

#include "hotkeys/xkb_names.hpp"
#include "modules/module.hpp"
#include "modules/module_hotkeys.hpp"
#include "modules/registry.hpp"
#include "window_manager/actions.hpp"
#include "window_manager/module.hpp"

namespace brumeta::remote {
namespace {

using platform::remote::Kind;
using platform::remote::Request;

constexpr std::array<std::pair<std::string_view, std::string_view>, 13> action_descriptions{{
    {"left_half", "Finestra nella metà sinistra"},
    {"right_half", "Finestra nella metà destra"},
    {"top_half", "Finestra nella metà superiore"},
    {"bottom_half", "Finestra nella metà inferiore"},
    {"top_left", "Finestra nell'angolo in alto a sinistra"},
    {"top_right", "Finestra nell'angolo in alto a destra"},
    {"bottom_left", "Finestra nell'angolo in basso a sinistra"},
    {"bottom_right", "Finestra nell'angolo in basso a destra"},
    {"left_third", "Finestra nel terzo sinistro"},
    {"center_third", "Finestra nel terzo centrale"},
    {"right_third", "Finestra nel terzo destro"},
    {"maximize", "Finestra a tutto schermo"},
    {"cycle_same_app", "Finestra successiva della stessa applicazione"},
}};

std::string action_description(std::string_view action) {
    for (const auto& [name, text] : action_descriptions) {
        if (name == action) {
            return std::string(text);
        }
    }
    return std::string(action);
}

std::string module_description(const modules::Module& module) {
    if (module.panel) {
        return "Apri o chiudi " + std::string(module.display_name);
    }
    if (module.id == "snippet_manager") {
        return "Sospendi o riprendi l'espansione degli snippet";
    }
    if (module.id == "pomodoro_timer") {
        return "Avvia o ferma il pomodoro";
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
            Binding binding{.id = module->panel ? module->panel->window.label : std::string(module->id),
                            .description = module_description(*module),
                            .spec = modules::stored_hotkey(*module),
                            .module_id = std::string(module->id),
                            .command = std::nullopt};
            if (module->panel) {
                binding.command = Request{Kind::toggle, module->panel->window.label};
            }
            out.push_back(std::move(binding));
            continue;
        }
        if (module->id == "window_manager") {
            for (const auto action : window_manager::actions) {
                out.push_back({.id = std::string(action),
                               .description = action_description(action),
                               .spec = window_manager::hotkey_for(action),
                               .module_id = std::string(module->id),
                               .command = Request{Kind::action, std::string(action)}});
            }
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
    if (row->id == "window_manager") {
        for (const auto action : window_manager::actions) {
            if (window_manager::hotkey_for(action).to_hotkey() == hotkey) {
                label.id = action;
                label.description = action_description(action);
                break;
            }
        }
        return label;
    }
    label.id = row->panel ? row->panel->window.label : std::string(row->id);
    label.description = module_description(*row);
    return label;
}

std::string command_text(const Request& request) {
    return std::string("brumeta ") + (request.kind == Kind::toggle ? "--toggle " : "--action ") +
           request.name;
}

} // namespace brumeta::remote
