#include "windows/panels.hpp"

#include "events/events.hpp"
#include "platform/shell.hpp"

namespace brumeta::windows {

void toggle_panel(const modules::Panel& panel) {
    namespace shell = platform::shell;
    const std::string& label = panel.window.label;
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
    events::emit(std::string(panel.opened_event), nullptr, label);
}

void hide_panel(const modules::Panel& panel) {
    platform::shell::hide(panel.window.label);
}

} // namespace brumeta::windows
