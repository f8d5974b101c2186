#include "tray/menu.hpp"

#include <array>
#include <utility>

#include "hotkeys/module_binding.hpp"
#include "launcher/binding.hpp"
#include "modules/registry.hpp"
#include "platform/shell.hpp"
#include "platform/tray.hpp"
#include "windows/windows.hpp"

namespace brumeta::tray {
namespace {

using platform::MenuItem;

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> display_names{{
    {"window_manager", "Window Manager"},
    {"launcher", "Launcher"},
    {"clipboard_manager", "Clipboard Manager"},
    {"snippet_manager", "Snippet Manager"},
    {"shelf", "Shelf"},
    {"quick_task_capture", "Quick Task Capture"},
    {"pomodoro_timer", "Pomodoro Timer"},
    {"emoji_picker", "Emoji & Simboli"},
    {"dev_scratchpad", "Dev Scratchpad"},
}};

MenuItem separator() {
    return MenuItem{"", "", false, std::nullopt, true};
}

bool has_panel(std::string_view module_id) {
    const auto* b = binding::find(module_id);
    return b != nullptr && b->panel_label.has_value();
}

MenuItem module_item(const modules::ModuleInfo& info) {
    const auto name = display_name(info.id);
    if (!info.enabled) {
        return {"noop:" + info.id, "\u25CB " + name + " (disattivato)", false, std::nullopt, false};
    }
    if (has_panel(info.id)) {
        return {"open:" + info.id, "Apri " + name, true, overlay_hotkey_accelerator(info.id), false};
    }
    return {"noop:" + info.id, "\u25CF " + name, false, std::nullopt, false};
}

} // namespace

std::string display_name(std::string_view module_id) {
    for (const auto& [id, name] : display_names) {
        if (id == module_id) {
            return std::string(name);
        }
    }
    return "Modulo";
}

std::optional<std::string> overlay_hotkey_accelerator(std::string_view module_id) {
    std::string text;
    if (module_id == "launcher") {
        text = launcher::active_hotkey_accelerator();
    } else if (has_panel(module_id)) {
        text = binding::stored_hotkey(*binding::find(module_id)).accelerator_string();
    }
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

std::expected<platform::Menu, std::string> build_menu() {
    platform::Menu menu;
    menu.push_back({"title", "brumeta", false, std::nullopt, false});
    menu.push_back(separator());
    for (const auto& info : modules::list()) {
        menu.push_back(module_item(info));
    }
    menu.push_back(separator());
    menu.push_back({"open_settings", "Impostazioni\u2026", true, std::nullopt, false});
    menu.push_back(separator());
    menu.push_back({"quit", "Esci", true, std::nullopt, false});
    return menu;
}

std::expected<void, std::string> setup() {
    auto menu = build_menu();
    if (!menu) {
        return std::unexpected(menu.error());
    }
    return platform::tray::create(icon_id, *menu, handle_menu_event);
}

void rebuild() {
    auto menu = build_menu();
    if (!menu || !platform::tray::exists(icon_id)) {
        return;
    }
    (void)platform::tray::set_menu(icon_id, *menu);
}

void handle_menu_event(const std::string& item_id) {
    if (item_id == "quit") {
        platform::shell::exit(0);
        return;
    }
    if (item_id == "open_settings") {
        windows::show_settings();
        return;
    }
    constexpr std::string_view open_prefix = "open:";
    if (item_id.starts_with(open_prefix)) {
        const auto module_id = std::string_view(item_id).substr(open_prefix.size());
        if (const auto* b = binding::find(module_id); b != nullptr && b->panel_label) {
            binding::toggle_window(*b);
        }
    }
}

} // namespace brumeta::tray
