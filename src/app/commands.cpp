// The one table of commands the views can invoke.
#include <array>

#include "app/args.hpp"
#include "app/dispatcher.hpp"
#include "hotkeys/module_binding.hpp"
#include "launcher/binding.hpp"
#include "modules/registry.hpp"
#include "permissions/permissions.hpp"
#include "platform/shell.hpp"
#include "windows/windows.hpp"

namespace brumeta::app {
namespace {

using args::Reader;

CommandResult nothing() {
    return Json(nullptr);
}

CommandResult done(const std::expected<void, std::string>& outcome) {
    if (!outcome) {
        return std::unexpected(outcome.error());
    }
    return nothing();
}

const binding::ModuleBinding& module_binding(std::string_view module_id) {
    return *binding::find(module_id);
}

CommandResult get_hotkey(std::string_view module_id) {
    return to_json(binding::stored_hotkey(module_binding(module_id)));
}

CommandResult set_hotkey(std::string_view command, std::string_view module_id, const Json& a) {
    auto spec = Reader(command, a).hotkey_spec("spec");
    if (!spec) {
        return std::unexpected(spec.error());
    }
    return done(binding::set_hotkey(module_binding(module_id), *spec));
}

CommandResult hide(std::string_view module_id) {
    binding::hide_window(module_binding(module_id));
    return nothing();
}

// Core and windows.

CommandResult list_modules(const Json& /*a*/) {
    return modules::to_json(modules::list());
}

CommandResult set_module_enabled(const Json& a) {
    Reader r("set_module_enabled", a);
    auto id = r.string("moduleId");
    if (!id) {
        return std::unexpected(id.error());
    }
    auto enabled = r.boolean("enabled");
    if (!enabled) {
        return std::unexpected(enabled.error());
    }
    return done(modules::set_enabled(*id, *enabled));
}

CommandResult get_permission_status(const Json& /*a*/) {
    return permissions::to_json(permissions::status_all());
}

CommandResult open_permission_settings(const Json& a) {
    auto kind = Reader("open_permission_settings", a).string("kind");
    if (!kind) {
        return std::unexpected(kind.error());
    }
    return done(permissions::open_system_settings_pane(*kind));
}

CommandResult open_settings(const Json& /*a*/) {
    windows::show_settings();
    return nothing();
}

CommandResult close_settings_window(const Json& /*a*/) {
    windows::close_settings();
    return nothing();
}

CommandResult quit_app(const Json& /*a*/) {
    platform::shell::exit(0);
    return nothing();
}

// Launcher.

CommandResult launcher_get_hotkey(const Json& /*a*/) {
    return to_json(launcher::configured_hotkey());
}
CommandResult launcher_set_hotkey(const Json& a) {
    return set_hotkey("launcher_set_hotkey", "launcher", a);
}
CommandResult launcher_get_hotkey_label(const Json& /*a*/) {
    return Json(launcher::active_hotkey_label());
}
CommandResult launcher_hide(const Json& /*a*/) {
    return hide("launcher");
}

// The other modules' hotkeys and panels.

CommandResult clipboard_get_hotkey(const Json& /*a*/) {
    return get_hotkey("clipboard_manager");
}
CommandResult clipboard_set_hotkey(const Json& a) {
    return set_hotkey("clipboard_set_hotkey", "clipboard_manager", a);
}
CommandResult clipboard_hide(const Json& /*a*/) {
    return hide("clipboard_manager");
}

CommandResult snippets_get_hotkey(const Json& /*a*/) {
    return get_hotkey("snippet_manager");
}
CommandResult snippets_set_hotkey(const Json& a) {
    return set_hotkey("snippets_set_hotkey", "snippet_manager", a);
}

CommandResult pomodoro_get_hotkey(const Json& /*a*/) {
    return get_hotkey("pomodoro_timer");
}
CommandResult pomodoro_set_hotkey(const Json& a) {
    return set_hotkey("pomodoro_set_hotkey", "pomodoro_timer", a);
}

CommandResult scratchpad_get_hotkey(const Json& /*a*/) {
    return get_hotkey("dev_scratchpad");
}
CommandResult scratchpad_set_hotkey(const Json& a) {
    return set_hotkey("scratchpad_set_hotkey", "dev_scratchpad", a);
}
CommandResult scratchpad_hide(const Json& /*a*/) {
    return hide("dev_scratchpad");
}

CommandResult emoji_get_hotkey(const Json& /*a*/) {
    return get_hotkey("emoji_picker");
}
CommandResult emoji_set_hotkey(const Json& a) {
    return set_hotkey("emoji_set_hotkey", "emoji_picker", a);
}
CommandResult emoji_hide(const Json& /*a*/) {
    return hide("emoji_picker");
}

CommandResult shelf_get_hotkey(const Json& /*a*/) {
    return get_hotkey("shelf");
}
CommandResult shelf_set_hotkey(const Json& a) {
    return set_hotkey("shelf_set_hotkey", "shelf", a);
}
CommandResult shelf_hide(const Json& /*a*/) {
    return hide("shelf");
}

CommandResult quick_task_get_hotkey(const Json& /*a*/) {
    return get_hotkey("quick_task_capture");
}
CommandResult quick_task_set_hotkey(const Json& a) {
    return set_hotkey("quick_task_set_hotkey", "quick_task_capture", a);
}
CommandResult quick_task_hide(const Json& /*a*/) {
    return hide("quick_task_capture");
}

constexpr std::array command_table{
    Command{"list_modules", list_modules},
    Command{"set_module_enabled", set_module_enabled},
    Command{"get_permission_status", get_permission_status},
    Command{"open_permission_settings", open_permission_settings},
    Command{"open_settings", open_settings},
    Command{"close_settings_window", close_settings_window},
    Command{"quit_app", quit_app},

    Command{"launcher_hide", launcher_hide},
    Command{"launcher_get_hotkey", launcher_get_hotkey},
    Command{"launcher_set_hotkey", launcher_set_hotkey},
    Command{"launcher_get_hotkey_label", launcher_get_hotkey_label},

    Command{"clipboard_hide", clipboard_hide},
    Command{"clipboard_get_hotkey", clipboard_get_hotkey},
    Command{"clipboard_set_hotkey", clipboard_set_hotkey},

    Command{"snippets_get_hotkey", snippets_get_hotkey},
    Command{"snippets_set_hotkey", snippets_set_hotkey},

    Command{"pomodoro_get_hotkey", pomodoro_get_hotkey},
    Command{"pomodoro_set_hotkey", pomodoro_set_hotkey},

    Command{"scratchpad_hide", scratchpad_hide},
    Command{"scratchpad_get_hotkey", scratchpad_get_hotkey},
    Command{"scratchpad_set_hotkey", scratchpad_set_hotkey},

    Command{"emoji_hide", emoji_hide},
    Command{"emoji_get_hotkey", emoji_get_hotkey},
    Command{"emoji_set_hotkey", emoji_set_hotkey},

    Command{"shelf_hide", shelf_hide},
    Command{"shelf_get_hotkey", shelf_get_hotkey},
    Command{"shelf_set_hotkey", shelf_set_hotkey},

    Command{"quick_task_hide", quick_task_hide},
    Command{"quick_task_get_hotkey", quick_task_get_hotkey},
    Command{"quick_task_set_hotkey", quick_task_set_hotkey},
};

} // namespace

std::span<const Command> commands() {
    return command_table;
}

} // namespace brumeta::app
