#include "desktop/notices.hpp"

#include <cstdio>

#include "events/events.hpp"
#include "platform/session.hpp"
#include "platform/tray.hpp"
#include "windows/windows.hpp"

namespace brumeta::desktop {

std::vector<std::string> notices() {
    std::vector<std::string> lines;
    if (!platform::tray::host_available()) {
        lines.emplace_back(no_tray_notice);
    }
    switch (platform::session::display()) {
    case platform::session::Display::x11:
        break;
    case platform::session::Display::wayland:
        lines.emplace_back(native_wayland_notice);
        break;
    case platform::session::Display::xwayland:
        lines.emplace_back(wayland_notice);
        break;
    }
    return lines;
}

void watch() {
    if (platform::session::display() == platform::session::Display::xwayland) {
        std::fputs("[brumeta] sessione Wayland: scorciatoie globali, espansione degli snippet e gestione "
                   "delle finestre funzionano solo con le applicazioni X11 (XWayland)\n",
                   stderr);
    }
    platform::tray::watch_host([](bool available) {
        if (!available) {
            windows::show_settings();
        }
        events::emit(notices_event, events::Json(notices()), "settings");
    });
    if (!platform::tray::host_available()) {
        windows::show_settings();
    }
}

} // namespace brumeta::desktop
