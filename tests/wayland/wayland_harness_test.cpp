// The headless desktops the Wayland suites run on: each comes up as a native desktop that offers
// what the app relies on, and leaves no process behind.
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "headless_compositor.hpp"
#include "process.hpp"

namespace brumeta::test_wayland {
namespace {

// The globals a native client sees, as printed by wayland-info.
std::string globals_seen_by_client(const HeadlessCompositor& desktop) {
    test_process::Process info({.argv = {"wayland-info"}, .env = desktop.client_env(), .pipe_stdout = true});
    std::string out;
    while (auto line = info.read_line(std::chrono::seconds(30))) {
        out += *line + "\n";
    }
    info.wait(std::chrono::seconds(10));
    return out;
}

// Processes whose environment or command line mentions `text`.
std::vector<std::string> processes_mentioning(const std::string& text) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const auto pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(::getpid())) {
            continue;
        }
        for (const char* file : {"environ", "cmdline"}) {
            std::ifstream in(entry.path() / file, std::ios::binary);
            std::ostringstream content;
            content << in.rdbuf();
            if (content.str().find(text) != std::string::npos) {
                found.push_back(pid);
                break;
            }
        }
    }
    return found;
}

TEST(HeadlessDesktops, SwayOffersTheProtocolsAndStopsCleanly) {
    std::string scratch;
    {
        HeadlessSway sway;
        ASSERT_TRUE(sway.ready()) << sway.error();
        scratch = sway.scratch().string();
        const auto globals = globals_seen_by_client(sway);
        for (const char* global : {"zwlr_layer_shell_v1", "xdg_activation_v1", "zwlr_data_control_manager_v1",
                                   "zwp_virtual_keyboard_manager_v1"}) {
            EXPECT_NE(globals.find(global), std::string::npos) << global << " missing:\n" << globals;
        }
        EXPECT_NE(sway.swaymsg({"-t", "get_outputs"}).find("\"HEADLESS-1\""), std::string::npos);
        EXPECT_NE(sway.dbus_send({"--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus.GetId"})
                      .find("string"),
                  std::string::npos);
    }
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_EQ(processes_mentioning(scratch), std::vector<std::string>{});
}

TEST(HeadlessDesktops, KwinWithItsPortalsOnAPrivateBusStopsCleanly) {
    std::string scratch;
    {
        HeadlessKwin kwin;
        ASSERT_TRUE(kwin.ready()) << kwin.error();
        scratch = kwin.scratch().string();
        ASSERT_NE(kwin.bus_address().find(scratch), std::string::npos);
        const auto globals = globals_seen_by_client(kwin);
        for (const char* global :
             {"zwlr_layer_shell_v1", "xdg_activation_v1", "zwlr_data_control_manager_v1"}) {
            EXPECT_NE(globals.find(global), std::string::npos) << global << " missing:\n" << globals;
        }
        EXPECT_NE(
            kwin.dbus_send({"--dest=org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                            "org.freedesktop.DBus.Properties.Get",
                            "string:org.freedesktop.portal.RemoteDesktop", "string:AvailableDeviceTypes"})
                .find("uint32"),
            std::string::npos);
        // Scripts answer what KWin knows of its windows: none yet.
        EXPECT_EQ(kwin.run_script("say('windows', workspace.clientList().length);"),
                  std::vector<std::string>{"windows 0"});
        // Global shortcuts end up in kglobalaccel, where tests look for them.
        EXPECT_NE(kwin.dbus_send({"--dest=org.kde.kglobalaccel", "/kglobalaccel",
                                  "org.kde.KGlobalAccel.allComponents"})
                      .find("object path"),
                  std::string::npos);
    }
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_EQ(processes_mentioning(scratch), std::vector<std::string>{});
}

} // namespace
} // namespace brumeta::test_wayland
