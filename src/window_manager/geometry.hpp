// Where each snap action puts a window: a pure function of the action and the display area.
#pragma once

#include <optional>
#include <string_view>

#include "platform/types.hpp"

namespace brumeta::window_manager {

// The target outer frame on `display` (x, y, w, h, top-left origin); nothing for an action
// that is not a snap (including "cycle_same_app"). No value is rounded.
std::optional<platform::Rect> snap_rect(std::string_view action, const platform::Rect& display);

} // namespace brumeta::window_manager
