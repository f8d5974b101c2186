// The nine modules, in registry order. Adding a module: its folder, and one row here.
#include <array>

#include "clipboard/module.hpp"
#include "db/schema.hpp"
#include "emoji/module.hpp"
#include "launcher/module.hpp"
#include "modules/module.hpp"
#include "pomodoro/module.hpp"
#include "quick_task/module.hpp"
#include "scratchpad/module.hpp"
#include "shelf/module.hpp"
#include "snippets/module.hpp"
#include "window_manager/module.hpp"
#include "windows/panels.hpp"

namespace brumeta::modules {

std::span<const Module* const> table() {
    static const auto rows = std::to_array<const Module*>({
        &window_manager::module(),
        &launcher::module(),
        &clipboard::module(),
        &snippets::module(),
        &shelf::module(),
        &quick_task::module(),
        &pomodoro::module(),
        &emoji::module(),
        &scratchpad::module(),
    });
    return rows;
}

const Module* find(std::string_view id) {
    for (const Module* module : table()) {
        if (module->id == id) {
            return module;
        }
    }
    return nullptr;
}

void sync(const Module& module, bool enabled) {
    if (module.sync != nullptr) {
        module.sync(enabled);
        return;
    }
    // The standard one: the module's hotkey toggles its panel.
    hotkeys::resync(module.id, hotkey_of(module), enabled, [&module] {
        if (module.panel) {
            windows::toggle_panel(*module.panel);
        }
    });
}

} // namespace brumeta::modules

namespace brumeta::db {

std::vector<std::string_view> module_schemas() {
    std::vector<std::string_view> out;
    for (const modules::Module* module : modules::table()) {
        if (!module->schema.empty()) {
            out.push_back(module->schema);
        }
    }
    return out;
}

} // namespace brumeta::db
