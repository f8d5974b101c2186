#include "platform/linux/session/desktop_session.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ranges>
#include <string_view>

#include <wayland-client.h>

#include "platform/session.hpp"

namespace brumeta::platform::linux_desktop {
namespace {

bool set(const char* value) {
    return value != nullptr && *value != '\0';
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

SessionChoice choose_session(const std::function<const char*(const char*)>& env,
                             const std::function<bool()>& wayland_reachable) {
    SessionChoice choice;
    const char* type = env("XDG_SESSION_TYPE");
    choice.wayland_session =
        (type != nullptr && equal_ignoring_case(type, "wayland")) || set(env("WAYLAND_DISPLAY"));
    const char* forced = env(force_x11_variable);
    choice.x11_forced = forced != nullptr && std::string_view(forced) == "1";
    choice.protocol =
        choice.wayland_session && !choice.x11_forced ? DisplayProtocol::wayland : DisplayProtocol::x11;
    if (choice.protocol == DisplayProtocol::wayland && set(env("DISPLAY")) && !wayland_reachable()) {
        choice.protocol = DisplayProtocol::x11;
        choice.wayland_unreachable = true;
    }
    if (const char* desktop = env("XDG_CURRENT_DESKTOP")) {
        choice.desktop = desktop;
    }
    return choice;
}

const SessionChoice& session_choice() {
    static const SessionChoice choice = choose_session([](const char* name) { return std::getenv(name); },
                                                       [] {
                                                           wl_display* display = wl_display_connect(nullptr);
                                                           if (display != nullptr) {
                                                               wl_display_disconnect(display);
                                                           }
                                                           return display != nullptr;
                                                       });
    return choice;
}

bool desktop_is(const SessionChoice& session, const std::string& name) {
    return std::ranges::any_of(std::views::split(std::string_view(session.desktop), ':'), [&](auto part) {
        return equal_ignoring_case(std::string_view(part.begin(), part.end()), name);
    });
}

} // namespace brumeta::platform::linux_desktop

namespace brumeta::platform {

// The session seam's answers that follow from the choice alone.
bool session::is_wayland() {
    return linux_desktop::session_choice().wayland_session;
}

session::Display session::display() {
    const auto& choice = linux_desktop::session_choice();
    if (choice.protocol == linux_desktop::DisplayProtocol::wayland) {
        return Display::wayland;
    }
    return choice.wayland_session ? Display::xwayland : Display::x11;
}

} // namespace brumeta::platform
