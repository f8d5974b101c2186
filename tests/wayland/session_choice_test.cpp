// The session choice made at start: which display protocol the shell speaks for each session
// environment, and when the Wayland compositor is asked whether it answers.
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "platform/linux/session/desktop_session.hpp"

namespace brumeta::platform::linux_desktop {
namespace {

struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    bool compositor_answers;
    DisplayProtocol protocol;
    bool wayland_session;
    bool x11_forced;
    bool wayland_unreachable;
};

TEST(SessionChoice, FollowsTheSessionAndTheForceVariable) {
    const Case cases[] = {
        {"no session at all", {}, true, DisplayProtocol::x11, false, false, false},
        {"X11 session",
         {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}},
         true,
         DisplayProtocol::x11,
         false,
         false,
         false},
        {"Wayland session",
         {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
         true,
         DisplayProtocol::wayland,
         true,
         false,
         false},
        {"only WAYLAND_DISPLAY",
         {{"WAYLAND_DISPLAY", "wayland-1"}},
         true,
         DisplayProtocol::wayland,
         true,
         false,
         false},
        {"only the session type",
         {{"XDG_SESSION_TYPE", "wayland"}},
         true,
         DisplayProtocol::wayland,
         true,
         false,
         false},
        {"empty WAYLAND_DISPLAY in an X11 session",
         {{"XDG_SESSION_TYPE", "x11"}, {"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}},
         true,
         DisplayProtocol::x11,
         false,
         false,
         false},
        {"X11 forced under XWayland",
         {{"XDG_SESSION_TYPE", "wayland"},
          {"WAYLAND_DISPLAY", "wayland-0"},
          {"DISPLAY", ":0"},
          {"BRUMETA_X11", "1"}},
         true,
         DisplayProtocol::x11,
         true,
         true,
         false},
        {"force variable not 1",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"BRUMETA_X11", "0"}},
         true,
         DisplayProtocol::wayland,
         true,
         false,
         false},
        {"compositor gone, X11 display named",
         {{"WAYLAND_DISPLAY", "wayland-9"}, {"DISPLAY", ":0"}},
         false,
         DisplayProtocol::x11,
         true,
         false,
         true},
        {"compositor gone, nothing else",
         {{"WAYLAND_DISPLAY", "wayland-9"}},
         false,
         DisplayProtocol::wayland,
         true,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        const auto choice = choose_session(
            [&](const char* name) -> const char* {
                auto it = c.env.find(name);
                return it == c.env.end() ? nullptr : it->second.c_str();
            },
            [&] {
                ++asked;
                return c.compositor_answers;
            });
        EXPECT_EQ(choice.protocol, c.protocol);
        EXPECT_EQ(choice.wayland_session, c.wayland_session);
        EXPECT_EQ(choice.x11_forced, c.x11_forced);
        EXPECT_EQ(choice.wayland_unreachable, c.wayland_unreachable);
        // The compositor is asked only when Wayland was chosen and X11 is there to fall back on.
        const bool may_fall_back = c.wayland_session && !c.x11_forced && c.env.contains("DISPLAY");
        EXPECT_EQ(asked, may_fall_back ? 1 : 0);
    }
}

TEST(SessionChoice, NamesTheDesktopByAnyOfItsEntries) {
    const auto choice = choose_session(
        [](const char* name) -> const char* {
            return std::string(name) == "XDG_CURRENT_DESKTOP" ? "ubuntu:GNOME" : nullptr;
        },
        [] { return true; });
    EXPECT_TRUE(desktop_is(choice, "gnome"));
    EXPECT_TRUE(desktop_is(choice, "ubuntu"));
    EXPECT_FALSE(desktop_is(choice, "KDE"));
    EXPECT_FALSE(desktop_is(choice, "GNOM"));
}

} // namespace
} // namespace brumeta::platform::linux_desktop
