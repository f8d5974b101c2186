// Window managers whose default configuration keeps Control+Alt+arrows (switching workspaces),
// which are the default keys of the four half-screen snaps: the settings view says so.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brumeta::window_manager {

// The line to show for the window manager named `manager` (its own name, as the desktop gives
// it), or nothing when it is not one known to keep those keys.
std::optional<std::string> workspace_keys_note(std::optional<std::string_view> manager);

} // namespace brumeta::window_manager
