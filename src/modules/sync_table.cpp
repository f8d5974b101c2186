#include "modules/sync_table.hpp"

#include "hotkeys/hotkey_manager.hpp"
#include "hotkeys/module_binding.hpp"
#include "launcher/binding.hpp"

namespace brumeta::modules {

void sync_module(std::string_view id, bool enabled) {
    if (id == "launcher") {
        launcher::sync(enabled);
        return;
    }
    if (id == "window_manager") {
        // The per-action hotkeys come with the window actions; until then it holds none.
        hotkey_manager::unregister_module("window_manager");
        return;
    }
    if (const auto* b = binding::find(id)) {
        binding::sync(*b, enabled);
    }
}

} // namespace brumeta::modules
