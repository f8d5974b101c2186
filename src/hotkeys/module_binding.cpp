#include "hotkeys/module_binding.hpp"

#include <array>
#include <cstdio>
#include <map>
#include <mutex>

#include "app/events.hpp"
#include "db/settings.hpp"
#include "hotkeys/hotkey_manager.hpp"
#include "launcher/binding.hpp"
#include "modules/registry.hpp"
#include "platform/shell.hpp"

namespace brumeta::binding {
namespace {

constexpr HotkeySpec ctrl_alt(const char* key) {
    return HotkeySpec{true, true, false, false, key};
}

const std::array<ModuleBinding, 8>& bindings() {
    static const std::array<ModuleBinding, 8> table{{
        {"launcher", "launcher.hotkey", HotkeySpec{false, false, false, true, "Space"}, "launcher",
         "launcher://opened", ""},
        {"clipboard_manager", "clipboard_manager.hotkey", ctrl_alt("KeyV"), "clipboard", "clipboard://opened",
         "[brumeta] hotkey clipboard manager non registrabile: "},
        {"snippet_manager", "snippet_manager.hotkey", ctrl_alt("KeyN"), std::nullopt, "",
         "[brumeta] hotkey snippet manager non registrabile: "},
        {"shelf", "shelf.hotkey", ctrl_alt("KeyS"), "shelf", "shelf://opened",
         "[brumeta] hotkey shelf non registrabile: "},
        {"quick_task_capture", "quick_task_capture.hotkey", ctrl_alt("KeyT"), "quick_task",
         "quick_task://opened", "[brumeta] hotkey quick task capture non registrabile: "},
        {"pomodoro_timer", "pomodoro_timer.hotkey", ctrl_alt("KeyP"), std::nullopt, "",
         "[brumeta] hotkey pomodoro non registrabile: "},
        {"emoji_picker", "emoji_picker.hotkey", ctrl_alt("KeyE"), "emoji", "emoji://opened",
         "[brumeta] hotkey emoji picker non registrabile: "},
        {"dev_scratchpad", "dev_scratchpad.hotkey", ctrl_alt("KeyH"), "scratchpad", "scratchpad://opened",
         "[brumeta] hotkey dev scratchpad non registrabile: "},
    }};
    return table;
}

struct Hooks {
    std::mutex mutex;
    std::map<std::string, ModuleHooks, std::less<>> by_module;
};

Hooks& hooks() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& h = *new Hooks;
    return h;
}

} // namespace

ModuleHooks hooks_of(std::string_view module_id) {
    auto& h = hooks();
    std::scoped_lock lock(h.mutex);
    auto it = h.by_module.find(module_id);
    return it == h.by_module.end() ? ModuleHooks{} : it->second;
}

std::span<const ModuleBinding> table() {
    return bindings();
}

const ModuleBinding* find(std::string_view module_id) {
    for (const auto& b : bindings()) {
        if (b.module_id == module_id) {
            return &b;
        }
    }
    return nullptr;
}

void set_hooks(std::string_view module_id, ModuleHooks module_hooks) {
    auto& h = hooks();
    std::scoped_lock lock(h.mutex);
    h.by_module.insert_or_assign(std::string(module_id), std::move(module_hooks));
}

HotkeySpec stored_hotkey(const ModuleBinding& binding) {
    if (auto text = db::read_setting(std::string(binding.setting_key))) {
        if (auto spec = hotkey_spec_from_text(*text)) {
            return *spec;
        }
    }
    return binding.default_spec;
}

void sync(const ModuleBinding& binding, bool enabled) {
    const std::string module(binding.module_id);
    auto module_hooks = hooks_of(module);
    if (module_hooks.first_step) {
        module_hooks.first_step(enabled);
    }
    hotkey_manager::unregister_module(module);
    if (!enabled) {
        if (module_hooks.on_disable) {
            module_hooks.on_disable();
        }
        return;
    }
    if (module_hooks.before_register) {
        module_hooks.before_register();
    }
    hotkey_manager::ensure_listener();
    if (auto hotkey = stored_hotkey(binding).to_hotkey()) {
        hotkey_manager::Handler action;
        if (binding.panel_label) {
            action = [&binding] { toggle_window(binding); };
        } else if (module_hooks.hotkey_action) {
            action = module_hooks.hotkey_action;
        } else {
            action = [] {};
        }
        if (auto id = hotkey_manager::register_hotkey(module, *hotkey, std::move(action)); !id) {
            std::fprintf(stderr, "%.*s%s\n", static_cast<int>(binding.log_prefix.size()),
                         binding.log_prefix.data(), id.error().c_str());
            std::fflush(stderr);
        }
    }
    if (module_hooks.last_step) {
        module_hooks.last_step();
    }
}

void toggle_window(const ModuleBinding& binding) {
    if (!binding.panel_label) {
        return;
    }
    const std::string label(*binding.panel_label);
    if (!platform::shell::exists(label)) {
        return;
    }
    if (platform::shell::is_visible(label).value_or(false)) {
        platform::shell::hide(label);
        return;
    }
    platform::shell::center(label);
    platform::shell::show(label);
    platform::shell::focus(label);
    app::events::emit(std::string(binding.opened_event), nullptr, label);
}

void hide_window(const ModuleBinding& binding) {
    if (binding.panel_label) {
        platform::shell::hide(std::string(*binding.panel_label));
    }
}

std::expected<void, std::string> set_hotkey(const ModuleBinding& binding, const HotkeySpec& spec) {
    if (auto written = db::write_setting(std::string(binding.setting_key), to_json_text(spec)); !written) {
        return written;
    }
    const bool enabled = modules::is_enabled(binding.module_id);
    if (binding.module_id == "launcher") {
        launcher::sync(enabled);
    } else {
        sync(binding, enabled);
    }
    return {};
}

} // namespace brumeta::binding
