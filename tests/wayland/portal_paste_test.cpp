// A paste through the RemoteDesktop portal of a private headless KWin: Control+V posted by the
// app reaches a native GTK text field, which then holds what another client put on the clipboard;
// a second paste in the same session adds it exactly once more (Control held for the whole press,
// every key released), and the consent is kept where the portal can restore it.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "headless_compositor.hpp"
#include "main_loop_wait.hpp"
#include "platform/desktop_offers.hpp"
#include "platform/key_consent.hpp"
#include "platform/linux/glib/main_thread.hpp"
#include "platform/linux/portals/portal_remote_desktop.hpp"

namespace brumeta::test_wayland {
namespace {

namespace remote_desktop = platform::linux_desktop::portal_remote_desktop;
using namespace std::chrono_literals;

TEST(PortalPaste, ControlVReachesANativeTextField) {
    HeadlessKwin kwin;
    ASSERT_TRUE(kwin.ready()) << kwin.error();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", kwin.bus_address().c_str(), 1);
    platform::linux_desktop::mark_main_thread();
    platform::linux_desktop::set_main_loop_alive(true);
    std::optional<std::string> kept;
    platform::key_consent::keep_in([&] { return kept; }, [&](const std::string& token) { kept = token; });

    auto env = kwin.client_env();
    env.emplace_back("GDK_BACKEND=wayland");
    test_process::Process field(
        {.argv = {"/usr/bin/python3", BRUMETA_TEXT_WINDOW}, .env = env, .pipe_stdout = true});
    ASSERT_TRUE(field.read_line_starting("ready", 60s).has_value()) << "the text field never got the focus";
    test_process::Process copier(
        {.argv = {"wl-copy", "--foreground", "incollato dal portale"}, .env = kwin.client_env()});

    ASSERT_TRUE(remote_desktop::offered());
    // Control+V, as a paste posts it; again until the clipboard owner is in place.
    std::optional<std::string> line;
    EXPECT_TRUE(pumped_until([&] {
        remote_desktop::post_key(9, {.command = true, .shift = false});
        pumped_until([] { return false; }, 1s);
        line = field.read_line_starting("text: ", 500ms);
        return line.has_value();
    })) << kwin.log();
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(*line, "text: incollato dal portale");

    // Pastes posted while the clipboard owner was starting may still arrive: wait for quiet.
    std::string content = line->substr(6);
    while (const auto later = field.read_line_starting("text: ", 2s)) {
        content = later->substr(6);
    }
    remote_desktop::post_key(9, {.command = true, .shift = false});
    std::string after;
    pumped_until(
        [&] {
            if (const auto next = field.read_line_starting("text: ", 100ms)) {
                after = next->substr(6);
            }
            return false;
        },
        3s);
    EXPECT_EQ(after, content + "incollato dal portale") << "one paste, nothing more, nothing less";

    // The consent is kept where the portal can keep it (RemoteDesktop version 2 and later);
    // elsewhere nothing is stored and the Desktop section says the desktop asks each time.
    const auto version =
        kwin.dbus_send({"--dest=org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                        "org.freedesktop.DBus.Properties.Get", "string:org.freedesktop.portal.RemoteDesktop",
                        "string:version"});
    const auto features = platform::desktop_offers::current().features;
    const bool each_time =
        std::ranges::find(features, platform::desktop_offers::remote_desktop_each_time) != features.end();
    if (version.find("uint32 1\n") != std::string::npos) {
        EXPECT_EQ(kept, std::nullopt) << "a token from a portal that cannot restore it";
        EXPECT_TRUE(each_time);
    } else {
        ASSERT_NE(version.find("uint32 "), std::string::npos) << version;
        ASSERT_TRUE(kept.has_value()) << "the portal's restore token was not kept";
        EXPECT_GE(kept->size(), 8U) << *kept;
        EXPECT_FALSE(each_time);
    }
}

} // namespace
} // namespace brumeta::test_wayland
