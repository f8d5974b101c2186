// The settings' Desktop section on headless GNOME Shell, with brumeta's extension enabled and
// without it (the first argument, "with" or "without"): each process chooses its desktop backend
// once, as the app does at start, so each case runs in a process of its own.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "db/connection.hpp"
#include "db/data_dir.hpp"
#include "desktop/capabilities.hpp"
#include "headless_compositor.hpp"
#include "platform/hotkey_facility.hpp"
#include "platform/keyboard.hpp"
#include "platform/linux/glib/bus.hpp"
#include "platform/tray.hpp"

namespace brumeta {
namespace {

using namespace std::chrono_literals;
using test_wayland::eventually;
using enum desktop::Status;

bool WITH_EXTENSION = false;

std::optional<desktop::CapabilityRow> row(const std::string& id) {
    for (auto& r : desktop::current_capabilities()) {
        if (r.id == id) {
            return r;
        }
    }
    return std::nullopt;
}

desktop::Status status_of(const std::string& id) {
    const auto r = row(id);
    return r ? r->status : not_possible;
}

TEST(GnomeDesktopSection, SaysWhatWorksAndTheOneStepThatEnablesTheRest) {
    const auto data = db::app_data_dir();
    ASSERT_TRUE(data && db::create_data_dir(*data));
    ASSERT_TRUE(db::open_and_install(*data / db::database_file_name));
    // What the app does on its first use of each: a hotkey asked for, a key posted.
    if (auto manager = platform::hotkey_facility::create_manager()) {
        (void)platform::hotkey_facility::register_hotkey(
            **manager, {platform::mod_ctrl | platform::mod_alt, platform::HotkeyKey::KeyV},
            {"clipboard", "Apri o chiudi Clipboard Manager", "CTRL+ALT+v"});
    }
    platform::keyboard::post_key(9, {});
    (void)platform::tray::host_available();

    const char* lent[] = {"hotkeys", "panels", "clipboard_history", "window_control", "tray"};
    if (WITH_EXTENSION) {
        for (const char* id : lent) {
            EXPECT_TRUE(eventually([&] { return status_of(id) == works; }, 10s))
                << id << ": " << row(id)->detail;
        }
        EXPECT_TRUE(eventually([&] { return status_of("paste") == works; }, 10s)) << row("paste")->detail;
    } else {
        for (const char* id : lent) {
            const auto r = row(id);
            ASSERT_TRUE(r) << id;
            EXPECT_EQ(r->status, needs_action) << id << ": " << r->detail;
            EXPECT_EQ(r->lines, std::vector<std::string>{"gnome-extensions enable brumeta@mirapo.com"}) << id;
            EXPECT_NE(r->detail.find("esci dalla sessione e rientra"), std::string::npos)
                << id << ": " << r->detail;
        }
    }
    // The shell hands keys typed in applications to them alone: no extension can see them.
    EXPECT_EQ(status_of("snippet_expansion"), not_possible);
    db::close_for_tests();
}

} // namespace
} // namespace brumeta

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    brumeta::WITH_EXTENSION = argc > 1 && std::string(argv[1]) == "with";
    brumeta::test_wayland::HeadlessGnome gnome({BRUMETA_GNOME_EXTENSION});
    if (!gnome.ready() ||
        (brumeta::WITH_EXTENSION && !gnome.set_extension_enabled(BRUMETA_GNOME_EXTENSION_UUID, true))) {
        std::fprintf(stderr, "GNOME Shell did not start with brumeta's extension: %s\n",
                     gnome.error().c_str());
        return 1;
    }
    // This process is the app here: a client of the shell, with its own settings folder and
    // brumeta's bus name (the extension answers the name's owner only).
    const auto scratch = gnome.scratch() / "rows";
    std::filesystem::create_directories(scratch);
    setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    gnome.become_client();
    namespace glib = brumeta::platform::linux_desktop::glib;
    const auto owned = glib::call(glib::session_bus(),
                                  {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus"},
                                  "RequestName", g_variant_new("(su)", "com.mirapo.brumeta", 4U), "(u)");
    if (!owned || g_variant_get_uint32(owned->child(0).get()) != 1U) {
        std::fprintf(stderr, "com.mirapo.brumeta is someone else's\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
