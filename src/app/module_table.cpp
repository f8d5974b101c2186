// The nine modules, in registry order. Adding a module: its folder, and one row here.
#include <array>

#include "clipboard/module.hpp"
#include "emoji/module.hpp"
#include "launcher/module.hpp"
#include "modules/module.hpp"
#include "pomodoro/module.hpp"
#include "quick_task/module.hpp"
#include "scratchpad/module.hpp"
#include "shelf/module.hpp"
#include "snippets/module.hpp"
#include "window_manager/module.hpp"

namespace brumeta::modules {

std::span<const Module* const> table() {
    static const std::array<const Module*, 9> rows{
        &window_manager::module(), &launcher::module(), &clipboard::module(),
        &snippets::module(),       &shelf::module(),    &quick_task::module(),
        &pomodoro::module(),       &emoji::module(),    &scratchpad::module(),
    };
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

} // namespace brumeta::modules
