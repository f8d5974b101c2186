// The actions on the focused window, over the window operations. Hotkey listener thread.
#pragma once

#include <string_view>

namespace brumeta::window_manager {

// Runs `action` on the focused window: a snap, or the same-application cycle. An action that
// cannot be carried out (no focused window, unreadable pid, unknown name) does nothing.
void handle_action(std::string_view action);

// Sets the focused window to the action's frame on the main display's work area.
void apply_snap(std::string_view action);

// Raises and focuses the focused application's next window.
void cycle_same_app();

} // namespace brumeta::window_manager
