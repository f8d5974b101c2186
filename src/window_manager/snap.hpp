// The actions on the focused window, over the window operations. Hotkey listener thread, or a
// worker of the remote interface.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace brumeta::window_manager {

// Runs `action` on the focused window: a snap, or the same-application cycle. Fails, with an
// Italian sentence, when nothing could be done: no focused window, no other window to cycle to,
// an unknown name, a desktop that did not answer or did not move the window.
std::expected<void, std::string> handle_action(std::string_view action);

// Sets the focused window to the action's frame on its monitor's work area.
std::expected<void, std::string> apply_snap(std::string_view action);

// Raises and focuses the focused application's next window.
std::expected<void, std::string> cycle_same_app();

} // namespace brumeta::window_manager
