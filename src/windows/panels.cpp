#include "windows/panels.hpp"

#include "events/events.hpp"
#include "modules/module.hpp"
#include "platform/shell.hpp"

namespace brumeta::windows {

void toggle_panel(const platform::shell::WindowSpec& panel) {
    namespace shell = platform::shell;
    const std::string& label = panel.label;
    if (!shell::exists(label)) {
        return;
    }
    // A failed visibility query counts as hidden.
    if (shell::is_visible(label).value_or(false)) {
        shell::hide(label);
        return;
    }
    shell::center(label);
    shell::show(label);
    shell::focus(label);
    events::emit(modules::opened_event(panel), nullptr, label);
}

void hide_panel(const platform::shell::WindowSpec& panel) {
    platform::shell::hide(panel.label);
}

} // namespace brumeta::windows
