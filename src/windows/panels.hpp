// Showing and hiding a module's panel.
#pragma once

#include "platform/shell.hpp"

namespace brumeta::windows {

// Hides a visible panel; otherwise centres, shows and focuses it, then sends its "…://opened"
// event to it alone. A missing window: nothing. Any thread (requests go to the main thread).
void toggle_panel(const platform::shell::WindowSpec& panel);

// Hides the panel if it exists; nothing else.
void hide_panel(const platform::shell::WindowSpec& panel);

} // namespace brumeta::windows
