#include "window_manager/cycling.hpp"

namespace brumeta::window_manager {
namespace {

bool same_position(const std::optional<platform::Rect>& a, const std::optional<platform::Rect>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->x == b->x && a->y == b->y;
}

} // namespace

std::optional<std::size_t> next_in_cycle(const WindowFacts& focused,
                                         const std::vector<WindowFacts>& windows) {
    if (windows.size() < 2) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].title == focused.title && same_position(windows[i].frame, focused.frame)) {
            return (i + 1) % windows.size();
        }
    }
    return 1;
}

} // namespace brumeta::window_manager
