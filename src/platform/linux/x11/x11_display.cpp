// Accessibility on X11: there is no per-application trust. What the window manager, the key
// tap and the key synthesis need is the server's XTEST and RECORD extensions, so "trusted"
// means the server offers both. The main display is the RandR primary monitor.
#include <atomic>
#include <mutex>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "platform/linux/x11/display_scale.hpp"
#include "platform/linux/x11/x11_display.hpp"

namespace brumeta::platform {
namespace linux_desktop {
namespace {
std::atomic<int> scale{1};
} // namespace

int display_scale() {
    return scale.load();
}
void set_display_scale(int value) {
    scale = value > 0 ? value : 1;
}

namespace {

// One connection for these queries, opened on first use, used under its mutex.
struct Connection {
    std::mutex mutex;
    Display* display = nullptr;
};

Connection& connection() {
    static Connection& c = *new Connection;
    return c;
}

Display* display_locked(Connection& c) {
    if (c.display == nullptr) {
        c.display = XOpenDisplay(nullptr);
    }
    return c.display;
}

bool has_extension(Display* display, const char* name) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    return XQueryExtension(display, name, &opcode, &event, &error) != 0;
}

} // namespace

bool x11_is_trusted() {
    auto& c = connection();
    std::scoped_lock lock(c.mutex);
    Display* display = display_locked(c);
    return display != nullptr && has_extension(display, "XTEST") && has_extension(display, "RECORD");
}

Rect x11_main_display_bounds() {
    auto& c = connection();
    std::scoped_lock lock(c.mutex);
    Display* display = display_locked(c);
    if (display == nullptr) {
        return {};
    }
    const double points = display_scale();
    const int screen = DefaultScreen(display);
    Rect bounds{0, 0, static_cast<double>(DisplayWidth(display, screen)),
                static_cast<double>(DisplayHeight(display, screen))};
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
    if (monitors != nullptr) {
        // No monitor is primary unless someone set one (Xvfb never does): take the first.
        const XRRMonitorInfo* chosen = count > 0 ? &monitors[0] : nullptr;
        for (int i = 0; i < count; ++i) {
            if (monitors[i].primary) {
                chosen = &monitors[i];
            }
        }
        if (chosen != nullptr) {
            bounds = {static_cast<double>(chosen->x), static_cast<double>(chosen->y),
                      static_cast<double>(chosen->width), static_cast<double>(chosen->height)};
        }
        XRRFreeMonitors(monitors);
    }
    return {bounds.x / points, bounds.y / points, bounds.width / points, bounds.height / points};
}

} // namespace linux_desktop
} // namespace brumeta::platform
