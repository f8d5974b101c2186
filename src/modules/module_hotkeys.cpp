#include "modules/module_hotkeys.hpp"

#include "db/settings.hpp"
#include "modules/registry.hpp"

namespace brumeta::modules {

HotkeySpec stored_hotkey(const Module& module) {
    return hotkeys::stored_hotkey(*module.hotkey);
}

std::expected<void, std::string> set_hotkey(const Module& module, const HotkeySpec& spec) {
    if (auto written = db::write_setting(std::string(module.hotkey->setting_key), to_json_text(spec));
        !written) {
        return written;
    }
    module.sync(is_enabled(module.id));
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
