// Which window of the focused application comes next: a pure function of what could be read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace brumeta::window_manager {

// What could be read of one window; either part may be unreadable.
struct WindowFacts {
    std::optional<std::string> title;
    std::optional<platform::Rect> frame;
};

// The focused window is the first in `windows` with the same title (both absent, or equal
// bytes) and the same position (x and y exactly; sizes not compared; an absent frame matches
// only an absent one). The answer is the index after it, wrapping; 1 when it is not found;
// nothing with fewer than two windows.
std::optional<std::size_t> next_in_cycle(const WindowFacts& focused, const std::vector<WindowFacts>& windows);

} // namespace brumeta::window_manager
