// Click-outside monitor: the RECORD extension reports every button press on the display to
// a thread of ours (its own connections; the data connection blocks inside the extension).
// Presses are handed to the handler on the main thread; the shell's seam function drops those
// that land on our own windows (desktop_backend.cpp).
#include <atomic>
#include <cstdio>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include "platform/click_outside.hpp"
#include "platform/linux/glib/main_thread.hpp"
#include "platform/linux/session/desktop_backend.hpp"
#include "platform/linux/x11/display_scale.hpp"
#include "platform/process.hpp"

namespace brumeta::platform {
namespace {

constexpr unsigned char left_button = 1;
constexpr unsigned char right_button = 3;

// Main thread only.
std::function<void(Point)>& handler() {
    static auto& h = *new std::function<void(Point)>;
    return h;
}

void deliver(int root_x, int root_y) {
    const double scale = linux_desktop::display_scale();
    const double x = root_x / scale;
    const double y = root_y / scale;
    if (handler()) {
        handler()(Point{x, y});
    }
}

void on_recorded(XPointer /*closure*/, XRecordInterceptData* data) {
    if (data->category == XRecordFromServer && data->data_len > 0) {
        const auto* event = reinterpret_cast<const xEvent*>(data->data);
        const unsigned char type = event->u.u.type & 0x7F;
        const unsigned char button = event->u.u.detail;
        if (type == ButtonPress && (button == left_button || button == right_button)) {
            const int x = event->u.keyButtonPointer.rootX;
            const int y = event->u.keyButtonPointer.rootY;
            linux_desktop::post_to_main([x, y] { deliver(x, y); });
        }
    }
    XRecordFreeData(data);
}

bool start_recording() {
    Display* control = XOpenDisplay(nullptr);
    Display* data = XOpenDisplay(nullptr);
    int major = 0;
    int minor = 0;
    if (control == nullptr || data == nullptr || XRecordQueryVersion(control, &major, &minor) == 0) {
        if (control != nullptr) {
            XCloseDisplay(control);
        }
        if (data != nullptr) {
            XCloseDisplay(data);
        }
        return false;
    }
    XRecordRange* range = XRecordAllocRange();
    range->device_events.first = ButtonPress;
    range->device_events.last = ButtonPress;
    XRecordClientSpec clients = XRecordAllClients;
    XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
    XFree(range);
    if (context == 0) {
        XCloseDisplay(control);
        XCloseDisplay(data);
        return false;
    }
    XSync(control, False);
    std::thread([data, context] {
        platform::process::name_current_thread("x11-clicks");
        // Blocks for the life of the process, calling on_recorded for every press.
        XRecordEnableContext(data, context, on_recorded, nullptr);
    }).detach();
    return true;
}

void install(std::function<void(Point)> on_click) {
    static std::atomic<bool> started{false};
    linux_desktop::run_on_main([on_click = std::move(on_click)] { handler() = on_click; });
    if (!started.exchange(true) && !start_recording()) {
        std::fputs("[brumeta] monitor dei clic non disponibile: il server X non offre l'estensione RECORD\n",
                   stderr);
    }
}

} // namespace

const linux_desktop::ClickOutsideBackend linux_desktop::x11_click_outside = {
    .means = "x11",
    .available = true,
    .install = install,
};

} // namespace brumeta::platform
