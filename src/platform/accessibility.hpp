// Control of other applications' windows, and the display they live on.
#pragma once

#include "platform/types.hpp"

namespace brumeta::platform::accessibility {

// Asked afresh at every call; never prompts the user.
bool is_trusted();

// Bounds of the main display in points, top-left origin.
Rect main_display_bounds();

} // namespace brumeta::platform::accessibility
