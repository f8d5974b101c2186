#include "windows/windows.hpp"

#include "modules/module.hpp"

namespace brumeta::windows {

using platform::shell::WindowEvent;
using platform::shell::WindowEventAction;
using platform::shell::WindowSpec;

const std::vector<WindowSpec>& table() {
    // The settings window, then each module's panel in registry order.
    static const std::vector<WindowSpec> windows = [] {
        std::vector<WindowSpec> all{WindowSpec{.label = "settings",
                                               .title = "brumeta — Impostazioni",
                                               .width = 760,
                                               .height = 560,
                                               .min_width = 640,
                                               .min_height = 420,
                                               .resizable = true,
                                               .decorations = true}};
        for (const modules::Module* module : modules::table()) {
            if (module->panel) {
                all.push_back(*module->panel);
            }
        }
        return all;
    }();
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
