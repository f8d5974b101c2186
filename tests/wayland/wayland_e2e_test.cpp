// End to end on headless Sway: brumeta as a native Wayland client (no DISPLAY, no XWayland),
// its panel an overlay layer surface that takes the keyboard, driven as a person would.
#include <fstream>
#include <regex>
#include <thread>

#include "wayland_app_fixture.hpp"

namespace brumeta::wayland_e2e {
namespace {

// The 1280x800 output's centre, where the compositor puts a panel of this size.
std::string centred(int width, int height) {
    return std::to_string((1280 - width) / 2) + "," + std::to_string((800 - height) / 2) + " " +
           std::to_string(width) + "x" + std::to_string(height);
}

// Colours in that part of the screen: the empty desktop has one, a drawn panel dozens.
int colours_at(const test_wayland::HeadlessSway& sway, const std::string& geometry) {
    const auto file = sway.scratch() / "screen.png";
    test_process::Process grim({.argv = {"grim", "-g", geometry, file.string()}, .env = sway.client_env()});
    if (grim.wait(30s) != 0) {
        return -1;
    }
    return std::atoi(test_process::output_of({"convert", file.string(), "-format", "%k", "info:"}).c_str());
}

// How many times a layer surface of `name_space` was created, and on which layers.
std::vector<int> layer_surfaces(const test_wayland::HeadlessSway& sway, const std::string& name_space) {
    static const std::regex line(R"(new layer surface: namespace (\S+) layer (\d+))");
    std::vector<int> layers;
    const auto log = sway.log();
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        if ((*it)[1] == name_space) {
            layers.push_back(std::stoi((*it)[2]));
        }
    }
    return layers;
}

TEST(WaylandSway, LauncherIsAnOverlayLayerSurfaceThatTakesWhatIsTypedRightAfterItOpens) {
    test_wayland::HeadlessSway sway;
    WaylandApp fixture(sway);
    ASSERT_NO_FATAL_FAILURE(fixture.setup());
    // One application whose Exec leaves a marker file, in XDG data folders of the app's own.
    const auto data = fixture.config() / "data";
    const auto marker = fixture.config() / "marker";
    fs::create_directories(data / "applications");
    std::ofstream(data / "applications" / "org.example.Segnaposto.desktop")
        << "[Desktop Entry]\nType=Application\nName=Segnaposto Brumeta\nExec=/usr/bin/touch "
        << marker.string() << "\n";
    auto app = fixture.start_with_modules({"launcher"}, {"XDG_DATA_HOME=" + data.string()});
    ASSERT_TRUE(app);
    const int empty = colours_at(sway, centred(640, 420));
    ASSERT_GT(empty, 0) << "grim cannot read the screen";

    ASSERT_TRUE(fixture.toggle("launcher"));
    ASSERT_TRUE(eventually([&] { return layer_surfaces(sway, "brumeta-launcher").size() == 1; }))
        << app->error_output();
    // Typed as soon as the surface exists, before its page has been drawn.
    type(sway, {"segnaposto"});
    EXPECT_EQ(layer_surfaces(sway, "brumeta-launcher"), std::vector<int>{3}) << "not on the overlay layer";
    EXPECT_TRUE(eventually([&] { return colours_at(sway, centred(640, 420)) > 16; })) << "panel not drawn";
    EXPECT_EQ(sway.swaymsg({"-t", "get_tree"}).find("brumeta"), std::string::npos)
        << "the panel is a window in Sway's tree";
    // Enter acts once the answer is on screen; until then it finds no row and does nothing.
    EXPECT_TRUE(eventually(
        [&] {
            if (!fs::exists(marker)) {
                type(sway, {"-k", "Return"});
            }
            return fs::exists(marker);
        },
        30s))
        << "the application did not start\n"
        << app->error_output();
    EXPECT_TRUE(eventually([&] { return colours_at(sway, centred(640, 420)) == empty; }))
        << "panel stayed open";

    // Shown and hidden again from outside.
    ASSERT_TRUE(fixture.toggle("launcher"));
    EXPECT_TRUE(eventually([&] { return colours_at(sway, centred(640, 420)) > 16; }))
        << "panel not shown again";
    ASSERT_TRUE(fixture.toggle("launcher"));
    EXPECT_TRUE(eventually([&] { return colours_at(sway, centred(640, 420)) == empty; }))
        << "panel not hidden";
    fixture.quit_from_tray(*app);
    // What this session cannot do is said as such, not as a key taken by another program.
    const auto said = app->error_output();
    EXPECT_NE(said.find("[brumeta] nessuna hotkey per il launcher: in questa sessione Wayland"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("occupati"), std::string::npos) << said;
    EXPECT_EQ(said.find("CRITICAL"), std::string::npos) << said;
}

// Our windows as KWin's scripting sees them: "<class> <window layer> <active> <width>x<height>".
std::vector<std::string> kwin_windows(test_wayland::HeadlessKwin& kwin) {
    return kwin
        .run_script("const all = workspace.clientList();\n"
                    "for (let i = 0; i < all.length; ++i) {\n"
                    "  const c = all[i];\n"
                    "  if (c.resourceClass == 'brumeta')\n"
                    "    say(c.resourceClass, c.layer, c.active, c.width + 'x' + c.height);\n"
                    "}\n")
        .value_or(std::vector<std::string>{"<no answer>"});
}

TEST(WaylandKwin, LauncherOpensOnTheOverlayLayerByTheDesktopsShortcutAndByRemoteCommand) {
    test_wayland::HeadlessKwin kwin;
    WaylandApp fixture(kwin);
    ASSERT_NO_FATAL_FAILURE(fixture.setup());
    auto app = fixture.start_with_modules({"launcher"});
    ASSERT_TRUE(app);
    // KWin puts layer-shell overlays on its window layer 10, above every application window.
    const std::vector<std::string> shown{"brumeta 10 true 640x420"};
    std::vector<std::string> seen;
    const auto now_seen = [&](const std::vector<std::string>& expected) {
        return eventually([&] {
            seen = kwin_windows(kwin);
            return seen == expected;
        });
    };

    // The portal bound the launcher's hotkey under the panel's label; kglobalaccel invokes it
    // as a press of its key would.
    const auto shortcut_names = [&] {
        return kwin.dbus_send({"--dest=org.kde.kglobalaccel", "/component/brumeta",
                               "org.kde.kglobalaccel.Component.shortcutNames"});
    };
    ASSERT_TRUE(eventually([&] { return shortcut_names().find("\"launcher\"") != std::string::npos; }))
        << shortcut_names() << "\n"
        << app->error_output();
    const auto press = [&] {
        kwin.dbus_send({"--dest=org.kde.kglobalaccel", "/component/brumeta",
                        "org.kde.kglobalaccel.Component.invokeShortcut", "string:launcher"});
    };

    // Any process of the session can send the portal's signals: a malformed one ends nothing.
    const auto emit = [&](const char* signal, const std::vector<std::string>& args) {
        std::vector<std::string> argv{
            "gdbus",         "emit",
            "--address",     kwin.bus_address(),
            "--object-path", "/org/freedesktop/portal/desktop",
            "--signal",      std::string("org.freedesktop.portal.GlobalShortcuts.") + signal};
        argv.insert(argv.end(), args.begin(), args.end());
        test_process::output_of(argv);
    };
    emit("Activated", {"'launcher'"});
    emit("ShortcutsChanged", {"uint32 7", "'x'"});
    EXPECT_FALSE(eventually([&] { return !kwin_windows(kwin).empty(); }, 3s))
        << "a malformed signal opened the panel";
    ASSERT_FALSE(app->wait_exit(0ms).has_value()) << "a malformed signal ended brumeta\n"
                                                  << app->error_output();

    press();
    EXPECT_TRUE(now_seen(shown)) << testing::PrintToString(seen) << app->error_output();
    press();
    EXPECT_TRUE(now_seen({})) << testing::PrintToString(seen);

    ASSERT_TRUE(fixture.toggle("launcher"));
    EXPECT_TRUE(now_seen(shown)) << testing::PrintToString(seen);
    ASSERT_TRUE(fixture.toggle("launcher"));
    EXPECT_TRUE(now_seen({})) << testing::PrintToString(seen);
    fixture.quit_from_tray(*app);
    EXPECT_EQ(app->error_output().find("non disponibili"), std::string::npos) << app->error_output();
}

TEST(WaylandKwin, WithoutAnyTrayHostTheSettingsWindowOpensAndNothingComplains) {
    // No StatusNotifierWatcher: the tray has no host, and the XEmbed fallback needs X11.
    test_wayland::HeadlessKwin kwin;
    ASSERT_TRUE(kwin.ready()) << kwin.error();
    const auto config = kwin.scratch() / "app";
    fs::create_directories(config);
    App app(kwin, config);
    std::vector<std::string> seen;
    EXPECT_TRUE(eventually(
        [&] {
            seen = kwin_windows(kwin);
            return seen.size() == 1 && seen.front().find(" true ") != std::string::npos;
        },
        20s))
        << testing::PrintToString(seen) << app.error_output();
    std::this_thread::sleep_for(1s); // the tray's fallback is decided around the same time
    EXPECT_EQ(app.error_output(), "");
    EXPECT_FALSE(app.wait_exit(0ms).has_value());
}

} // namespace
} // namespace brumeta::wayland_e2e
