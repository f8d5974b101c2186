#include "hotkeys/module_hotkey.hpp"

#include <cstdio>
#include <string>

#include "db/settings.hpp"
#include "hotkeys/hotkey_states.hpp"

namespace brumeta::hotkeys {

std::optional<HotkeySpec> stored_spec(std::string_view setting_key) {
    auto text = db::read_setting(std::string(setting_key));
    if (!text) {
        return std::nullopt;
    }
    return hotkey_spec_from_text(*text);
}

HotkeySpec stored_hotkey(const ModuleHotkey& hotkey) {
    return stored_spec(hotkey.setting_key).value_or(hotkey.default_spec);
}

bool resync(std::string_view module_id, const ModuleHotkey& hotkey, bool enabled,
            hotkey_manager::Handler action) {
    const std::string module(module_id);
    hotkey_manager::unregister_module(module);
    if (!enabled) {
        record_module(module_id, {});
        return false;
    }
    hotkey_manager::ensure_listener();
    const auto spec = stored_hotkey(hotkey);
    std::optional<std::string> refusal = unsupported_key_reason;
    if (auto converted = spec.to_hotkey()) {
        refusal.reset();
        if (auto id = hotkey_manager::register_hotkey(module, *converted, std::move(action)); !id) {
            std::fprintf(stderr, "%.*s%s\n", static_cast<int>(hotkey.log_prefix.size()),
                         hotkey.log_prefix.data(), id.error().c_str());
            std::fflush(stderr);
            refusal = id.error();
        }
    }
    record_module(module_id, {attempt(module_id, std::nullopt, spec, std::move(refusal))});
    return true;
}

} // namespace brumeta::hotkeys
