#include "modules/module.hpp"

#include <algorithm>

namespace brumeta::modules {

std::string hotkey_setting_key(const Module& module) {
    return std::string(module.id) + ".hotkey";
}

hotkeys::ModuleHotkey hotkey_of(const Module& module) {
    std::string name(module.hotkey_log_name.empty() ? module.id : module.hotkey_log_name);
    std::ranges::replace(name, '_', ' ');
    return {hotkey_setting_key(module), module.hotkey.value_or(HotkeySpec{}),
            "[brumeta] hotkey " + name + " non registrabile: "};
}

std::string opened_event(const platform::shell::WindowSpec& panel) {
    return panel.label + "://opened";
}

} // namespace brumeta::modules
