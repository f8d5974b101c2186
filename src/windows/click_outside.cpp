#include "windows/click_outside.hpp"

#include <string>

#include "platform/click_outside.hpp"
#include "platform/shell.hpp"
#include "windows/windows.hpp"

namespace brumeta::click_outside {

bool contains(const platform::Rect& frame, platform::Point point) {
    return point.x >= frame.x && point.x <= frame.x + frame.width && point.y >= frame.y &&
           point.y <= frame.y + frame.height;
}

void handle_click(platform::Point click) {
    namespace shell = platform::shell;
    for (const auto& window : windows::table()) {
        // The panels that hide on focus loss also hide on a click elsewhere.
        if (!window.hide_on_focus_loss) {
            continue;
        }
        const std::string& label = window.label;
        if (!shell::exists(label) || !shell::is_visible(label).value_or(false)) {
            continue;
        }
        auto position = shell::outer_position(label);
        auto size = shell::outer_size(label);
        if (!position || !size) {
            continue;
        }
        double scale = shell::scale_factor(label).value_or(1.0);
        if (!(scale > 0)) {
            scale = 1.0;
        }
        const platform::Rect frame{position->x / scale, position->y / scale, size->width / scale,
                                   size->height / scale};
        if (!contains(frame, click)) {
            shell::hide(label);
        }
    }
}

void install() {
    platform::click_outside::install(handle_click);
}

} // namespace brumeta::click_outside
