#include "window_manager/snap.hpp"

#include "platform/accessibility.hpp"
#include "window_manager/actions.hpp"
#include "window_manager/cycling.hpp"
#include "window_manager/geometry.hpp"

namespace brumeta::window_manager {
namespace {
namespace ax = platform::accessibility;
} // namespace

void handle_action(std::string_view action) {
    if (action == cycle_action) {
        cycle_same_app();
    } else {
        apply_snap(action);
    }
}

void apply_snap(std::string_view action) {
    const auto window = ax::focused_window();
    if (!window) {
        return;
    }
    // The work area, not the full bounds: on X11 most window managers let a window slide
    // under a desktop panel, so a half-screen window would lose a strip to it.
    if (const auto target = snap_rect(action, ax::main_display_work_area())) {
        ax::set_frame(*window, *target);
    }
}

void cycle_same_app() {
    const auto focused = ax::focused_window();
    if (!focused) {
        return;
    }
    const auto windows = ax::windows_of_same_app(*focused);
    if (windows.size() < 2) {
        return;
    }
    // The focused window is described last, in the same batch.
    auto asked = windows;
    asked.push_back(*focused);
    auto described = ax::describe(asked);
    std::vector<WindowFacts> facts;
    facts.reserve(windows.size());
    for (auto& d : described) {
        facts.push_back({.title = std::move(d.title), .frame = d.frame});
    }
    const WindowFacts focused_facts = facts.back();
    facts.pop_back();
    if (const auto next = next_in_cycle(focused_facts, facts)) {
        ax::raise_and_focus(windows[*next]);
    }
}

} // namespace brumeta::window_manager
