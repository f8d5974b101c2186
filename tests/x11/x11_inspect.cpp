#include "x11_inspect.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cstring>

namespace brumeta::x11_test {

namespace {
// Windows of other programs come and go while a test looks at them: a request about one that
// has just gone fails, and the query answers as if it had found nothing.
int ignore_x_error(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}
} // namespace

Inspector::Inspector() : display_(XOpenDisplay(nullptr)) {
    XSetErrorHandler(ignore_x_error);
}

Inspector::~Inspector() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

std::vector<unsigned char> Inspector::property(::Window w, const char* name, Atom* type, int* format,
                                               unsigned long* count) {
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> out;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, name, False), 0, 65536, False, AnyPropertyType,
                           type, format, count, &after, &data) == Success &&
        data != nullptr) {
        // Format 32 comes back as longs.
        const std::size_t unit = *format == 32 ? sizeof(long) : static_cast<std::size_t>(*format / 8);
        out.assign(data, data + *count * unit);
        XFree(data);
    }
    return out;
}

std::optional<::Window> Inspector::client_titled(const std::string& title) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    const auto list = property(DefaultRootWindow(display_), "_NET_CLIENT_LIST", &type, &format, &count);
    if (format != 32) {
        return std::nullopt;
    }
    for (unsigned long i = 0; i < count; ++i) {
        // Xlib hands 32-bit items as longs.
        long item = 0;
        std::memcpy(&item, list.data() + (i * sizeof(long)), sizeof(long));
        const auto w = static_cast<::Window>(item);
        if (this->title(w) == title) {
            return w;
        }
    }
    return std::nullopt;
}

std::optional<::Window> Inspector::by_role(const std::string& role) {
    // Clients sit below the root, or below a window-manager frame when mapped.
    std::vector<::Window> pending{DefaultRootWindow(display_)};
    for (int depth = 0; depth < 3 && !pending.empty(); ++depth) {
        std::vector<::Window> next;
        for (::Window parent : pending) {
            ::Window root = 0;
            ::Window up = 0;
            ::Window* children = nullptr;
            unsigned int n = 0;
            if (XQueryTree(display_, parent, &root, &up, &children, &n) == 0) {
                continue;
            }
            for (unsigned int i = 0; i < n; ++i) {
                Atom type = 0;
                int format = 0;
                unsigned long count = 0;
                auto value = property(children[i], "WM_WINDOW_ROLE", &type, &format, &count);
                if (std::string(value.begin(), value.end()) == role) {
                    ::Window found = children[i];
                    XFree(children);
                    return found;
                }
                next.push_back(children[i]);
            }
            if (children != nullptr) {
                XFree(children);
            }
        }
        pending = std::move(next);
    }
    return std::nullopt;
}

bool Inspector::viewable(::Window w) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, w, &attributes) != 0 && attributes.map_state == IsViewable;
}

std::string Inspector::title(::Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    auto value = property(w, "_NET_WM_NAME", &type, &format, &count);
    return {value.begin(), value.end()};
}

std::vector<std::string> Inspector::states(::Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    auto value = property(w, "_NET_WM_STATE", &type, &format, &count);
    std::vector<std::string> names;
    for (unsigned long i = 0; i < count; ++i) {
        long atom = 0;
        std::memcpy(&atom, value.data() + i * sizeof(long), sizeof(long));
        char* name = XGetAtomName(display_, static_cast<Atom>(atom));
        names.emplace_back(name);
        XFree(name);
    }
    return names;
}

std::vector<long> Inspector::frame_extents(::Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    auto value = property(w, "_NET_FRAME_EXTENTS", &type, &format, &count);
    std::vector<long> out(count);
    std::memcpy(out.data(), value.data(), count * sizeof(long));
    return out;
}

Geometry Inspector::geometry(::Window w) {
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    XGetGeometry(display_, w, &root, &x, &y, &width, &height, &border, &depth);
    ::Window child = 0;
    XTranslateCoordinates(display_, w, root, 0, 0, &x, &y, &child);
    return {x, y, static_cast<int>(width), static_cast<int>(height)};
}

XSizeHints Inspector::size_hints(::Window w) {
    XSizeHints hints{};
    long supplied = 0;
    XGetWMNormalHints(display_, w, &hints, &supplied);
    return hints;
}

::Window Inspector::active_window() {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    auto value = property(DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", &type, &format, &count);
    long id = 0;
    if (count >= 1) { // xfwm4 writes a second item (0)
        std::memcpy(&id, value.data(), sizeof(long));
    }
    return static_cast<::Window>(id);
}

int Inspector::screen_width() {
    return DisplayWidth(display_, DefaultScreen(display_));
}
int Inspector::screen_height() {
    return DisplayHeight(display_, DefaultScreen(display_));
}

::Window Inspector::create_foreign_window(int x, int y, int width, int height) {
    ::Window w =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, 0xdddddd);
    XStoreName(display_, w, "foreign");
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display_, w, &hints);
    XMapWindow(display_, w);
    XSync(display_, False);
    return w;
}

void Inspector::request_close(::Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display_, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2; // from a pager or tool
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(display_, False);
}

} // namespace brumeta::x11_test
