#include "app/test_reset.hpp"

#include "hotkeys/hotkey_manager.hpp"
#include "hotkeys/hotkey_states.hpp"
#include "modules/module.hpp"

namespace brumeta::app {

void reset_for_tests() {
    hotkey_manager::reset_for_tests();
    hotkeys::reset_states_for_tests();
    for (const modules::Module* module : modules::table()) {
        if (module->reset_for_tests != nullptr) {
            module->reset_for_tests();
        }
    }
}

} // namespace brumeta::app
