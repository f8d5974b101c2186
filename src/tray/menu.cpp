#include "tray/menu.hpp"

#include "modules/module_hotkeys.hpp"
#include "modules/registry.hpp"
#include "platform/shell.hpp"
#include "platform/tray.hpp"
#include "windows/panels.hpp"
#include "windows/windows.hpp"

namespace brumeta::tray {
namespace {

using platform::MenuItem;

MenuItem separator() {
    return MenuItem{"", "", false, std::nullopt, true};
}

bool has_panel(std::string_view module_id) {
    const auto* module = modules::find(module_id);
    return module != nullptr && module->panel.has_value();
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
    const auto* module = modules::find(module_id);
    return module != nullptr ? std::string(module->display_name) : "Modulo";
}

std::optional<std::string> overlay_hotkey_accelerator(std::string_view module_id) {
    if (!has_panel(module_id)) {
        return std::nullopt;
    }
    std::string text = modules::tray_accelerator(*modules::find(module_id));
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
        if (const auto* module = modules::find(module_id); module != nullptr && module->panel) {
            windows::toggle_panel(*module->panel);
        }
    }
}

} // namespace brumeta::tray
