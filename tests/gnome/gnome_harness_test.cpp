// Headless GNOME Shell as the GNOME suites run it: a native desktop offering a plain client what
// a real GNOME 43 offers, its own portals only, and no process left behind.
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "headless_compositor.hpp"
#include "process.hpp"

namespace brumeta::test_wayland {
namespace {

std::string globals_seen_by_client(const HeadlessCompositor& desktop) {
    test_process::Process info({.argv = {"wayland-info"}, .env = desktop.client_env(), .pipe_stdout = true});
    std::string out;
    while (auto line = info.read_line(std::chrono::seconds(30))) {
        out += *line + "\n";
    }
    info.wait(std::chrono::seconds(10));
    return out;
}

bool any_process_mentions(const std::string& text) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const auto pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(::getpid())) {
            continue;
        }
        std::ifstream in(entry.path() / "environ", std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        if (content.str().find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(HeadlessGnomeShell, ComesUpAsGnome43OffersAndStopsCleanly) {
    std::string scratch;
    {
        HeadlessGnome gnome;
        ASSERT_TRUE(gnome.ready()) << gnome.error();
        scratch = gnome.scratch().string();
        EXPECT_EQ(gnome.eval("Main.overview.visible"), "false");
        // Not run as the test's user when that is root.
        EXPECT_EQ(gnome.eval("GLib.get_user_name() === 'root'"), "false");
        const auto globals = globals_seen_by_client(gnome);
        EXPECT_NE(globals.find("xdg_activation_v1"), std::string::npos) << globals;
        for (const char* absent : {"zwlr_layer_shell_v1", "zwlr_data_control_manager_v1", "ext_data_control",
                                   "zwp_virtual_keyboard_manager_v1", "xwayland"}) {
            EXPECT_EQ(globals.find(absent), std::string::npos) << absent << " offered:\n" << globals;
        }
        // The GNOME portal backend answers, and only it: no GlobalShortcuts on GNOME 43.
        const auto property = [&](const std::string& interface, const std::string& name) {
            return gnome.dbus_send({"--reply-timeout=60000", "--dest=org.freedesktop.portal.Desktop",
                                    "/org/freedesktop/portal/desktop", "org.freedesktop.DBus.Properties.Get",
                                    "string:org.freedesktop.portal." + interface, "string:" + name});
        };
        EXPECT_NE(property("RemoteDesktop", "AvailableDeviceTypes").find("uint32"), std::string::npos);
        EXPECT_EQ(property("GlobalShortcuts", "version").find("uint32"), std::string::npos);
        // The shell's hands: a key typed with its virtual keyboard reaches the stage.
        EXPECT_TRUE(gnome.press({"Shift_L"}));
        EXPECT_FALSE(gnome.press({"NoSuchKey"}));
        EXPECT_GT(gnome.shell_pid(), 0);
    }
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_FALSE(any_process_mentions(scratch));
}

} // namespace
} // namespace brumeta::test_wayland
