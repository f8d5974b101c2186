#include "window_manager/geometry.hpp"

namespace brumeta::window_manager {

std::optional<platform::Rect> snap_rect(std::string_view action, const platform::Rect& display) {
    const double x = display.x;
    const double y = display.y;
    const double w = display.width;
    const double h = display.height;
    const double half_w = w * 0.5;
    const double half_h = h * 0.5;
    const double third = w / 3;
    struct Case {
        std::string_view action;
        platform::Rect rect;
    };
    const Case cases[] = {
        {"left_half", {x, y, half_w, h}},
        {"right_half", {x + half_w, y, half_w, h}},
        {"top_half", {x, y, w, half_h}},
        {"bottom_half", {x, y + half_h, w, half_h}},
        {"top_left", {x, y, half_w, half_h}},
        {"top_right", {x + half_w, y, half_w, half_h}},
        {"bottom_left", {x, y + half_h, half_w, half_h}},
        {"bottom_right", {x + half_w, y + half_h, half_w, half_h}},
        {"left_third", {x, y, third, h}},
        {"center_third", {x + third, y, third, h}},
        // Third plus third, not the width less a third: the two differ in the last bits.
        {"right_third", {x + (third + third), y, third, h}},
        {"maximize", {x, y, w, h}},
    };
    for (const auto& c : cases) {
        if (c.action == action) {
            return c.rect;
        }
    }
    return std::nullopt;
}

} // namespace brumeta::window_manager
