#include "windows/windows.hpp"

namespace brumeta::windows {

using platform::shell::WindowEvent;
using platform::shell::WindowEventAction;
using platform::shell::WindowSpec;

const std::vector<WindowSpec>& table() {
    // label, title, width, height, min width, min height, resizable, decorations, transparent,
    // always on top, hidden on focus loss
    static const std::vector<WindowSpec> windows{
        {"settings", "brumeta — Impostazioni", 760, 560, 640, 420, true, true, false, false, false},
        {"launcher", "brumeta", 640, 420, 0, 0, false, false, true, true, true},
        {"clipboard", "brumeta", 420, 520, 0, 0, false, false, true, true, true},
        {"shelf", "brumeta", 320, 480, 0, 0, false, false, true, true, false},
        {"quick_task", "brumeta", 480, 220, 0, 0, false, false, true, true, true},
        {"emoji", "brumeta", 420, 420, 0, 0, false, false, true, true, true},
        {"scratchpad", "brumeta — Dev Scratchpad", 640, 520, 0, 0, true, true, false, true, true},
    };
    return windows;
}

void show_settings() {
    if (!platform::shell::exists("settings")) {
        return;
    }
    platform::shell::show("settings");
    platform::shell::focus("settings");
}

void close_settings() {
    platform::shell::hide("settings");
}

WindowEventAction on_window_event(const std::string& label, WindowEvent event) {
    if (label == "settings" && event == WindowEvent::close_requested) {
        return WindowEventAction::cancel_close_and_hide;
    }
    if (event == WindowEvent::focus_lost) {
        for (const auto& w : table()) {
            if (w.label == label && w.hide_on_focus_loss) {
                return WindowEventAction::hide;
            }
        }
    }
    return WindowEventAction::none;
}

} // namespace brumeta::windows
