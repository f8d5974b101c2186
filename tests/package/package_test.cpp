// The Debian package's contents, unpacked into a temporary root (BRUMETA_PACKAGE_ROOT, e.g. by
// `dpkg-deb -x`): the program found there starts on a private X11 desktop, shows its tray item
// to a StatusNotifier watcher and quits from its menu; the desktop entry and metainfo name files
// the package really holds.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <glib.h>
#include <gtest/gtest.h>

#include "sni_client.hpp"
#include "x11_test_support.hpp"

namespace brumeta::package_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using x11_test::eventually;

class Package : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* root = std::getenv("BRUMETA_PACKAGE_ROOT");
        ASSERT_NE(root, nullptr) << "BRUMETA_PACKAGE_ROOT must name the unpacked package";
        root_ = root;
        ASSERT_TRUE(fs::is_directory(root_ / "usr")) << root_;
    }

    static std::string read(const fs::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path root_;
};

TEST_F(Package, ProgramStartsShowsItsTrayItemAndQuitsFromTheMenu) {
    const fs::path program = root_ / "usr/bin/brumeta";
    ASSERT_TRUE(fs::is_regular_file(program));
    x11_test::Child watcher({BRUMETA_FAKE_SNI_WATCHER}, "ready");
    ASSERT_TRUE(watcher.ready());

    const fs::path config = fs::path(std::getenv("HOME")) / "package-config";
    fs::create_directories(config);
    const fs::path errors = config / "stderr.txt";
    test_process::Process app({.argv = {program.string()},
                               .env = {"XDG_CONFIG_HOME=" + config.string()},
                               .stderr_file = errors,
                               .stop_signal = SIGKILL});
    ASSERT_TRUE(app.started()) << app.error();

    // As a panel finds it: the watcher's list names the item, the item names its menu.
    x11_test::SniClient sni;
    std::string item;
    ASSERT_TRUE(eventually(
        [&] {
            for (const auto& registered : sni.items_of_pid(static_cast<unsigned>(app.pid()))) {
                item = registered;
            }
            return !item.empty();
        },
        20s))
        << "the tray item never registered with the watcher\n"
        << read(errors);
    EXPECT_EQ(sni.property(item, "Id"), "brumeta-tray");
    // The installed scalable icon, by name, from the package's own icons folder.
    EXPECT_EQ(sni.property(item, "IconName"), "com.mirapo.brumeta");
    EXPECT_EQ(sni.property(item, "IconThemePath"), (root_ / "usr/share/icons").string());

    int quit = -1;
    for (const auto& entry : sni.menu(item)) {
        if (entry.label == "Esci") {
            quit = entry.id;
        }
    }
    ASSERT_NE(quit, -1) << "no Esci in the tray menu";
    ASSERT_TRUE(sni.click(item, quit));
    EXPECT_EQ(app.wait(10s), 0) << read(errors);
    EXPECT_TRUE(fs::is_regular_file(config / "com.mirapo.brumeta" / "brumeta.sqlite3"));
}

TEST_F(Package, DesktopEntryAndMetainfoNameFilesThePackageHolds) {
    const fs::path desktop = root_ / "usr/share/applications/com.mirapo.brumeta.desktop";
    GKeyFile* entry = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_file(entry, desktop.c_str(), G_KEY_FILE_NONE, nullptr)) << desktop;
    auto value = [&](const char* key) {
        gchar* text = g_key_file_get_string(entry, "Desktop Entry", key, nullptr);
        std::string result = text != nullptr ? text : "";
        g_free(text);
        return result;
    };
    // The menu runs Exec from the PATH and finds Icon in the hicolor theme.
    EXPECT_TRUE(fs::is_regular_file(root_ / "usr/bin" / value("Exec"))) << value("Exec");
    EXPECT_TRUE(
        fs::is_regular_file(root_ / "usr/share/icons/hicolor/scalable/apps" / (value("Icon") + ".svg")))
        << value("Icon");
    g_key_file_free(entry);

    const std::string metainfo = read(root_ / "usr/share/metainfo/com.mirapo.brumeta.metainfo.xml");
    for (const std::string expected :
         {"<launchable type=\"desktop-id\">com.mirapo.brumeta.desktop</launchable>",
          "<icon type=\"stock\">com.mirapo.brumeta</icon>"}) {
        EXPECT_NE(metainfo.find(expected), std::string::npos) << expected;
    }
}

// GNOME Shell finds an extension system-wide in a folder named by its uuid, with the metadata
// naming the same uuid and the shell versions it runs on.
TEST_F(Package, GnomeShellExtensionIsWhereTheShellLooks) {
    const fs::path folder = root_ / "usr/share/gnome-shell/extensions/brumeta@mirapo.com";
    for (const char* file : {"metadata.json", "extension.js", "service.js", "rules.js"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
    }
    const std::string metadata = read(folder / "metadata.json");
    EXPECT_NE(metadata.find("\"uuid\": \"brumeta@mirapo.com\""), std::string::npos) << metadata;
    EXPECT_NE(metadata.find("\"shell-version\": [\""), std::string::npos) << metadata;
}

} // namespace
} // namespace brumeta::package_test
