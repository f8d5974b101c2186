#include "platform/linux/x11/x11_selection_read.hpp"

#include <memory>
#include <optional>
#include <string>

#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace brumeta::platform::linux_desktop::x11_selection {
namespace {

using Clock = std::chrono::steady_clock;

struct CloseDisplay {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

// The next event of `type` for `window` (a PropertyNotify only for `property` being set),
// or false at the deadline.
bool next_event(Display* d, Window window, int type, Atom property, Clock::time_point deadline,
                XEvent& event) {
    while (true) {
        while (XPending(d) > 0) {
            XNextEvent(d, &event);
            if (event.type != type || event.xany.window != window) {
                continue;
            }
            if (type == PropertyNotify &&
                (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue)) {
                continue;
            }
            return true;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd readable{.fd = ConnectionNumber(d), .events = POLLIN, .revents = 0};
        poll(&readable, 1, static_cast<int>(left.count()));
    }
}

struct Property {
    Atom type = None;
    int format = 0;
    std::size_t size = 0; // in bytes
};

// The property's type and size, without its data.
Property describe(Display* d, Window window, Atom property) {
    Property p;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, window, property, 0, 0, False, AnyPropertyType, &p.type, &p.format, &items,
                           &after, &data) == Success) {
        p.size = after;
    }
    if (data != nullptr) {
        XFree(data);
    }
    return p;
}

// Appends the property's bytes (8-bit data only) to `bytes` and deletes it; false otherwise.
bool take(Display* d, Window window, Atom property, const Property& p, std::string& bytes) {
    if (p.format != 8) {
        XDeleteProperty(d, window, property);
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const long words = static_cast<long>((p.size + 3) / 4);
    const bool read = XGetWindowProperty(d, window, property, 0, words, True, AnyPropertyType, &type, &format,
                                         &items, &after, &data) == Success &&
                      format == 8;
    if (read && data != nullptr) {
        bytes.append(reinterpret_cast<const char*>(data), items);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return read;
}

pasteboard::Read convert(Display* d, Window window, Atom target, std::size_t limit,
                         Clock::time_point deadline) {
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const Atom property = XInternAtom(d, "BRUMETA_SELECTION", False);
    const Atom incr = XInternAtom(d, "INCR", False);
    XConvertSelection(d, clipboard, target, property, window, CurrentTime);
    XFlush(d);
    XEvent event;
    if (!next_event(d, window, SelectionNotify, property, deadline, event) ||
        event.xselection.property == None) {
        return std::nullopt;
    }
    const Property sent = describe(d, window, property);
    std::string bytes;
    if (sent.type != incr) {
        if (sent.type != target) {
            XDeleteProperty(d, window, property);
            return std::nullopt;
        }
        if (sent.size > limit) {
            return std::unexpected(pasteboard::TooLarge{});
        }
        if (!take(d, window, property, sent, bytes)) {
            return std::nullopt;
        }
        return bytes;
    }
    // INCR: deleting the property asks for the next piece; an empty piece ends the transfer.
    XDeleteProperty(d, window, property);
    XFlush(d);
    while (true) {
        if (!next_event(d, window, PropertyNotify, property, deadline, event)) {
            return std::nullopt;
        }
        const Property piece = describe(d, window, property);
        if (piece.type != target) {
            XDeleteProperty(d, window, property);
            return std::nullopt;
        }
        if (piece.size == 0) {
            XDeleteProperty(d, window, property);
            return bytes;
        }
        if (bytes.size() + piece.size > limit) {
            return std::unexpected(pasteboard::TooLarge{});
        }
        if (!take(d, window, property, piece, bytes)) {
            return std::nullopt;
        }
        XFlush(d);
    }
}

} // namespace

pasteboard::Read read(std::span<const std::string_view> targets, std::size_t limit,
                      std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    const std::unique_ptr<Display, CloseDisplay> display(XOpenDisplay(nullptr));
    if (display == nullptr) {
        return std::nullopt;
    }
    Display* d = display.get();
    // A window per read: destroyed with the connection, it ends a transfer left half way.
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, window, PropertyChangeMask);
    for (const auto name : targets) {
        const Atom target = XInternAtom(d, std::string(name).c_str(), False);
        auto bytes = convert(d, window, target, limit, deadline);
        if (!bytes || bytes->has_value()) {
            return bytes;
        }
    }
    return std::nullopt;
}

} // namespace brumeta::platform::linux_desktop::x11_selection
