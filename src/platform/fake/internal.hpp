// Reset hooks of each fake seam; `fake::reset` calls them all.
#pragma once

#include "platform/types.hpp"

namespace brumeta::platform::fake::detail {
void reset_shell();
void reset_tray();
void reset_hotkeys();
void reset_desktop_misc();
void reset_system();
void reset_applications();
void reset_input();
void reset_windows();
void reset_notify();
void reset_task_store();
void reset_remote();
void reset_desktop_offers();
void reset_key_consent();
void reset_file_chooser();
Rect main_display_bounds();
} // namespace brumeta::platform::fake::detail
