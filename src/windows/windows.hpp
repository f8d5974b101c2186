// The seven windows and the rules that turn window events into hides.
#pragma once

#include <string>
#include <vector>

#include "platform/shell.hpp"

namespace brumeta::windows {

// The window table, in declaration order.
const std::vector<platform::shell::WindowSpec>& table();

// Shows the settings window and gives it focus.
void show_settings();
void close_settings();

// The window-event handler registered with the shell.
platform::shell::WindowEventAction on_window_event(const std::string& label,
                                                   platform::shell::WindowEvent event);

} // namespace brumeta::windows
