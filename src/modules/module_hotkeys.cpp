#include "modules/module_hotkeys.hpp"

#include "db/settings.hpp"
#include "modules/registry.hpp"

namespace brumeta::modules {

HotkeySpec stored_hotkey(const Module& module) {
    return hotkeys::stored_hotkey(hotkey_of(module));
}

std::expected<void, std::string> set_hotkey(const Module& module, const HotkeySpec& spec) {
    if (auto written = db::write_setting(hotkey_setting_key(module), to_json_text(spec)); !written) {
        return written;
    }
    sync(module, is_enabled(module.id));
    return {};
}

std::string tray_accelerator(const Module& module) {
    if (module.tray_accelerator != nullptr) {
        return module.tray_accelerator();
    }
    if (!module.hotkey) {
        return {};
    }
    return stored_hotkey(module).accelerator_string();
}

} // namespace brumeta::modules
