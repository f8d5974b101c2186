#include "panel_driver.hpp"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace brumeta::bench {

using namespace std::chrono_literals;

const std::vector<Panel>& panels() {
    static const std::vector<Panel> all{
        {"launcher", {"Super_L", "space"}},          {"clipboard", {"Control_L", "Alt_L", "v"}},
        {"emoji", {"Control_L", "Alt_L", "e"}},      {"quick_task", {"Control_L", "Alt_L", "t"}},
        {"scratchpad", {"Control_L", "Alt_L", "h"}}, {"shelf", {"Control_L", "Alt_L", "s"}},
    };
    return all;
}

bool same_picture(const Picture& settled, const Picture& now) {
    if (settled.pixels.size() != now.pixels.size() || settled.at.x != now.at.x || settled.at.y != now.at.y) {
        return false;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < now.pixels.size(); ++i) {
        differing += settled.pixels[i] != now.pixels[i] ? 1 : 0;
    }
    return differing * 200 <= now.pixels.size();
}

Screen::Screen() : display_(XOpenDisplay(nullptr)) {}

Screen::~Screen() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

void Screen::press(const std::vector<const char*>& keys) {
    for (const char* name : keys) {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(name)), True, 0);
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(*it)), False, 0);
    }
    XSync(display_, False);
}

Picture Screen::capture(const x11_test::Geometry& at) {
    Picture p{at, {}};
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), at.x, at.y, static_cast<unsigned>(at.width),
                  static_cast<unsigned>(at.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return p;
    }
    p.pixels.reserve(static_cast<std::size_t>(at.width) * static_cast<std::size_t>(at.height));
    for (int y = 0; y < at.height; ++y) {
        for (int x = 0; x < at.width; ++x) {
            p.pixels.push_back(XGetPixel(image, x, y));
        }
    }
    XDestroyImage(image);
    return p;
}

bool PanelDriver::shown(const std::string& role) {
    auto w = x_.by_role(role);
    return w && x_.viewable(*w) && x_.active_window() == *w;
}

bool PanelDriver::hidden(const std::string& role) {
    auto w = x_.by_role(role);
    return !w || !x_.viewable(*w);
}

bool PanelDriver::open_settled(const Panel& panel) {
    for (int i = 0; i < 50 && !shown(panel.role); ++i) {
        if (hidden(panel.role)) {
            screen_.press(panel.keys);
        }
        wait_for([&] { return shown(panel.role); }, 300ms);
    }
    return shown(panel.role);
}

bool PanelDriver::close(const Panel& panel) {
    screen_.press(panel.keys);
    return wait_for([&] { return hidden(panel.role); }, 5s);
}

} // namespace brumeta::bench
