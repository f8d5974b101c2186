// Hides the panels that a click lands outside of (the shelf excepted).
#pragma once

#include "platform/types.hpp"

namespace brumeta::click_outside {

// Installs the monitor once; it stays for the life of the process.
void install();

// One observed click in global points, top-left origin.
void handle_click(platform::Point click);

// True when `point` lies inside `frame`, edges included.
bool contains(const platform::Rect& frame, platform::Point point);

} // namespace brumeta::click_outside
