#include "desktop/session_limits.hpp"

#include "platform/accessibility.hpp"
#include "platform/keyboard.hpp"

namespace brumeta::desktop {

// Only a Wayland session withholds these from every program.
std::optional<std::string> key_stream_unavailable() {
    if (platform::keyboard::session_gives_key_stream()) {
        return std::nullopt;
    }
    return "non disponibile in questa sessione Wayland: Wayland non dà a un programma comune i tasti premuti "
           "nelle altre applicazioni";
}

std::optional<std::string> window_control_unavailable() {
    if (platform::accessibility::session_allows_control()) {
        return std::nullopt;
    }
    return "non disponibile in questa sessione Wayland: il desktop non lascia spostare le finestre delle "
           "altre applicazioni";
}

} // namespace brumeta::desktop
