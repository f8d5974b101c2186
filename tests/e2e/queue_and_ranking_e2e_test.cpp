// The clipboard's paste queue and the launcher's ranking by use in the real brumeta, driven with
// xdotool: entries queued in the panel and pasted one by one into another application's GTK
// window; applications opened from the launcher moving up its list.
#include <array>
#include <fstream>
#include <thread>

#include "app_fixture.hpp"

namespace brumeta::e2e {
namespace {

TEST_F(Brumeta, ThreeQueuedEntriesArePastedInTheirOrderOneEnterAtATime) {
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"clipboard_manager"});
    ASSERT_TRUE(started);
    App& app = *started;
    for (const std::string text : {"uno ", "due ", "tre "}) {
        ASSERT_TRUE(copied_by_another_application(text)) << app.error_output();
    }
    TextField field;
    ASSERT_TRUE(field.ready());
    ASSERT_TRUE(eventually([&] {
        auto w = x_.by_role("text-field");
        return w && x_.active_window() == *w;
    }));

    // The history lists "tre", "due", "uno"; queued: "uno", "tre", "due". Escape keeps the queue.
    ASSERT_TRUE(open_panel("clipboard", "ctrl+alt+v")) << "clipboard panel not shown\n" << app.error_output();
    for (const char* key :
         {"Down", "Down", "shift+Return", "Up", "Up", "shift+Return", "Down", "shift+Return"}) {
        x11_test::press_keys(key);
        std::this_thread::sleep_for(150ms);
    }
    std::this_thread::sleep_for(500ms);
    screenshot("clipboard", "e2e-clipboard-queue.png");
    x11_test::press_keys("Escape");
    ASSERT_TRUE(eventually([&] { return hidden("clipboard"); }));

    std::string pasted;
    for (const std::string next : {"uno ", "tre ", "due "}) {
        ASSERT_TRUE(open_panel("clipboard", "ctrl+alt+v")) << app.error_output();
        x11_test::press_keys("Return");
        pasted += next;
        EXPECT_TRUE(text_becomes(field, pasted)) << "after pasting " << next << app.error_output();
        ASSERT_TRUE(eventually([&] { return hidden("clipboard"); }));
    }
    quit_from_tray(app, *tray_);
}

TEST_F(Brumeta, ApplicationsOpenedFromTheLauncherComeBeforeTheAlphabeticalOrder) {
    // Three applications whose names share a prefix, each leaving a marker file when started.
    const fs::path home = config_ / "home";
    const fs::path apps = config_ / "data" / "applications";
    fs::create_directories(home);
    fs::create_directories(apps);
    const std::array<std::string, 3> names{"Alfa", "Beta", "Gamma"};
    for (const auto& name : names) {
        std::ofstream(apps / ("org.example.Quaderno" + name + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=Quaderno " << name << "\nExec=/usr/bin/touch "
            << (config_ / ("aperto-" + name)).string() << "\n";
    }
    const std::vector<std::string> env{"HOME=" + home.string(),
                                       "XDG_DATA_HOME=" + (config_ / "data").string()};
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"launcher"}, env);
    ASSERT_TRUE(started);
    App& app = *started;

    // Types the query, waits for its answer, presses Enter; the name of the application started.
    const auto open_first = [&](const std::string& query) -> std::string {
        EXPECT_TRUE(open_panel("launcher", "super+space")) << "launcher panel not shown\n"
                                                           << app.error_output();
        x11_test::run({"xdotool", "type", "--delay", "40", query});
        std::this_thread::sleep_for(800ms);
        std::string started_name;
        eventually(
            [&] {
                for (const auto& name : names) {
                    if (fs::remove(config_ / ("aperto-" + name))) {
                        started_name = name;
                    }
                }
                if (started_name.empty() && !hidden("launcher")) {
                    x11_test::press_keys("Return");
                    std::this_thread::sleep_for(300ms);
                }
                return !started_name.empty();
            },
            15s);
        EXPECT_TRUE(eventually([&] { return hidden("launcher"); })) << "the panel stayed open";
        return started_name;
    };

    EXPECT_EQ(open_first("quaderno"), "Alfa") << "alphabetical while nothing was opened";
    EXPECT_EQ(open_first("quaderno gamma"), "Gamma");
    EXPECT_EQ(open_first("quaderno gamma"), "Gamma");
    ASSERT_TRUE(open_panel("launcher", "super+space"));
    x11_test::run({"xdotool", "type", "--delay", "40", "quaderno"});
    std::this_thread::sleep_for(800ms);
    screenshot("launcher", "e2e-launcher-ranked.png");
    x11_test::press_keys("Escape");
    ASSERT_TRUE(eventually([&] { return hidden("launcher"); }));
    EXPECT_EQ(open_first("quaderno"), "Gamma") << "opened twice, it passes the one opened once";
    EXPECT_EQ(query_rows("SELECT count(*) FROM launcher_uses"), std::vector<std::string>{"2"});
    quit_from_tray(app, *tray_);
}

} // namespace
} // namespace brumeta::e2e
