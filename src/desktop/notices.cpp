#include "desktop/notices.hpp"

#include <cstdio>

#include "desktop/capabilities.hpp"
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
        send_capabilities();
    });
    if (!platform::tray::host_available()) {
        windows::show_settings();
    }
}

} // namespace brumeta::desktop
