// Global mouse monitor: left and right button presses that land outside our own windows.
#pragma once

#include <functional>

#include "platform/types.hpp"

namespace brumeta::platform::click_outside {

// `on_click` runs on the main thread with the click in global points, top-left origin.
void install(std::function<void(Point)> on_click);

} // namespace brumeta::platform::click_outside
