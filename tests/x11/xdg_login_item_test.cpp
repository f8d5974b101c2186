// The login item as an XDG autostart entry, read back the way session managers read it.
#include <filesystem>
#include <fstream>

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

#include "platform/linux/services/desktop_entry.hpp"
#include "platform/login_item.hpp"
#include "x11_test_support.hpp"

namespace brumeta::platform {
namespace {

namespace fs = std::filesystem;

fs::path entry_file() {
    return fs::path(std::getenv("XDG_CONFIG_HOME")) / "autostart" / "com.mirapo.brumeta.desktop";
}

TEST(LoginItem, EnableWritesAnEntryThatRunsThisExecutableWithoutArguments) {
    EXPECT_FALSE(login_item::is_enabled());
    ASSERT_TRUE(login_item::enable().has_value());
    EXPECT_TRUE(login_item::is_enabled());

    GDesktopAppInfo* entry = g_desktop_app_info_new_from_filename(entry_file().c_str());
    ASSERT_NE(entry, nullptr);
    gchar** argv = nullptr;
    gint argc = 0;
    ASSERT_TRUE(g_shell_parse_argv(g_app_info_get_commandline(G_APP_INFO(entry)), &argc, &argv, nullptr));
    EXPECT_EQ(argc, 1);
    EXPECT_EQ(fs::path(argv[0]), fs::read_symlink("/proc/self/exe"));
    EXPECT_TRUE(g_desktop_app_info_get_boolean(entry, "X-GNOME-Autostart-enabled"));
    g_strfreev(argv);
    g_object_unref(entry);

    ASSERT_TRUE(login_item::enable().has_value()); // again: same single entry
    ASSERT_TRUE(login_item::disable().has_value());
    EXPECT_FALSE(fs::exists(entry_file()));
    EXPECT_FALSE(login_item::is_enabled());
    EXPECT_TRUE(login_item::disable().has_value()) << "disabling twice is harmless";
}

TEST(LoginItem, EntryTheSessionWouldSkipIsNotEnabled) {
    for (const char* switched_off : {"Hidden=true\n", "X-GNOME-Autostart-enabled=false\n"}) {
        SCOPED_TRACE(switched_off);
        ASSERT_TRUE(login_item::enable().has_value());
        std::ofstream(entry_file(), std::ios::app) << switched_off;
        EXPECT_FALSE(login_item::is_enabled());
        ASSERT_TRUE(login_item::disable().has_value());
    }
}

TEST(LoginItem, ExecQuotingSurvivesShellSpecialCharacters) {
    // Each program records its own path; GIO launches it from an entry as a session would.
    const fs::path dir = fs::path(std::getenv("HOME")) / "exec quoting";
    fs::create_directories(dir);
    const fs::path log = dir / "ran.txt";
    const char* names[] = {
        "plain",       "with space",      "quote \" and ' apostrophe", "dollar $HOME and `tick`",
        "back\\slash", "semi;colon & amp"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const fs::path program = dir / name;
        std::ofstream(program) << "#!/bin/sh\nprintf '%s' \"$0\" > '" << log.string() << "'\n";
        fs::permissions(program, fs::perms::owner_all);
        const fs::path entry = dir / "entry.desktop";
        std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=x\nExec="
                             << linux_desktop::exec_value(program.string()) << "\n";
        fs::remove(log);
        GDesktopAppInfo* app = g_desktop_app_info_new_from_filename(entry.c_str());
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(g_app_info_launch(G_APP_INFO(app), nullptr, nullptr, nullptr));
        g_object_unref(app);
        ASSERT_TRUE(x11_test::eventually([&] { return fs::exists(log) && fs::file_size(log) > 0; }));
        std::ifstream in(log);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                  program.string());
    }
}

} // namespace
} // namespace brumeta::platform
