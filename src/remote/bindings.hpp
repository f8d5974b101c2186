// The hotkeys of the enabled modules as a desktop that binds keys itself sees them: an id a
// person recognises, an Italian description, the stored combination, and the remote command
// that does the same as the key where there is one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hotkeys/hotkey_spec.hpp"
#include "platform/remote.hpp"
#include "platform/types.hpp"

namespace brumeta::remote {

struct Binding {
    // The panel's label for a panel module ("clipboard"), the action's name for a module's action
    // ("left_half"), the module id for the others.
    std::string id;
    std::string description;
    HotkeySpec spec;
    std::string module_id;
    std::optional<platform::remote::Request> command;
};

// Enabled modules in registry order; a module's actions in their order.
std::vector<Binding> enabled_bindings();

// How `module`'s registration of `hotkey` is named to a desktop that binds keys itself: the
// binding's id and description, and the combination as the preferred trigger. Any thread.
platform::HotkeyLabel label_for(const std::string& module, const platform::Hotkey& hotkey);

// "brumeta --toggle clipboard".
std::string command_text(const platform::remote::Request& request);

} // namespace brumeta::remote
