// Commands of the window manager: per-action hotkeys and saved layouts.
#pragma once

#include <span>

#include "command/row.hpp"

namespace brumeta::window_manager::commands {

// The module's rows of the command table.
std::span<const command::Row> rows();

command::Result list_hotkeys(const command::Reader& args);
command::Result set_hotkey(const command::Reader& args);
command::Result save_layout(const command::Reader& args);
command::Result apply_layout(const command::Reader& args);
command::Result delete_layout(const command::Reader& args);
command::Result list_layouts(const command::Reader& args);
// The line about the desktop's window manager keeping the default snap keys, or null.
command::Result desktop_keys_note(const command::Reader& args);

} // namespace brumeta::window_manager::commands
