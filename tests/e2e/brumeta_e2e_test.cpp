// The real brumeta: started with a scratch configuration directory, modules switched on through
// its database file, panels toggled with global hotkeys, quit from the tray menu.
#include <algorithm>
#include <csignal>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app_fixture.hpp"

namespace brumeta::e2e {
namespace {

TEST_F(Brumeta, PanelHotkeyTogglesItsPanelAndEsciQuitsWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    {
        // First start: the database is created, every module is off.
        App first(config_);
        auto tray = tray_of(first);
        ASSERT_TRUE(tray.has_value()) << first.error_output();
        EXPECT_TRUE(eventually([&] { return sni_.items() == std::vector<std::string>{*tray + item_path}; }))
            << "the icon did not register with the panel's watcher";
        EXPECT_NE(menu_id(*tray, "○ Clipboard Manager (disattivato)"), -1);
        quit_from_tray(first, *tray);
    }
    enable_modules({"clipboard_manager", "shelf"});

    App app(config_);
    auto tray = tray_of(app);
    ASSERT_TRUE(tray.has_value()) << app.error_output();
    bool shortcut_shown = false;
    for (const auto& item : sni_.menu_at(*tray, menu_path)) {
        if (item.label == "Apri Clipboard Manager") {
            shortcut_shown = item.enabled && item.shortcut == "Control+Alt+v";
        }
    }
    EXPECT_TRUE(shortcut_shown);

    x11_test::press_keys("ctrl+alt+v");
    ASSERT_TRUE(eventually([&] { return shown_and_focused("clipboard"); })) << "clipboard panel not shown";
    std::this_thread::sleep_for(700ms); // let the view paint before the picture
    screenshot("clipboard", "e2e-clipboard-panel.png");
    x11_test::press_keys("ctrl+alt+v");
    EXPECT_TRUE(eventually([&] { return hidden("clipboard"); })) << "second press did not hide it";

    // A click elsewhere hides a panel, never the shelf.
    x11_test::press_keys("ctrl+alt+v");
    ASSERT_TRUE(eventually([&] { return shown_and_focused("clipboard"); }));
    x11_test::run({"xdotool", "mousemove", "15", "15", "click", "1"});
    EXPECT_TRUE(eventually([&] { return hidden("clipboard"); })) << "outside click did not hide the panel";
    x11_test::press_keys("ctrl+alt+s");
    ASSERT_TRUE(eventually([&] { return shown_and_focused("shelf"); }));
    x11_test::run({"xdotool", "mousemove", "15", "15", "click", "1"});
    // Clicks are handled in order: once a later click has hidden the clipboard panel, the
    // one above has been handled too.
    x11_test::press_keys("ctrl+alt+v");
    ASSERT_TRUE(eventually([&] { return shown_and_focused("clipboard"); }));
    x11_test::run({"xdotool", "mousemove", "15", "15", "click", "1"});
    ASSERT_TRUE(eventually([&] { return hidden("clipboard"); }));
    EXPECT_FALSE(hidden("shelf")) << "an outside click hid the shelf";
    x11_test::press_keys("ctrl+alt+s");
    EXPECT_TRUE(eventually([&] { return hidden("shelf"); }));

    ASSERT_TRUE(sni_.click_at(*tray, menu_path, menu_id(*tray, "Impostazioni…")));
    ASSERT_TRUE(eventually([&] { return shown_and_focused("settings"); })) << "settings window not shown";
    std::this_thread::sleep_for(1500ms);
    screenshot("settings", "e2e-settings-window.png");

    quit_from_tray(app, *tray);
}

TEST_F(Brumeta, LauncherFindsAnApplicationByNameAndEnterStartsIt) {
    // A home and XDG data folders of its own: one application whose Exec leaves a marker file.
    const fs::path home = config_ / "home";
    const fs::path apps = config_ / "data" / "applications";
    const fs::path marker = config_ / "marker";
    fs::create_directories(home);
    fs::create_directories(apps);
    std::ofstream(apps / "org.example.Segnaposto.desktop")
        << "[Desktop Entry]\nType=Application\nName=Segnaposto Brumeta\nExec=/usr/bin/touch "
        << marker.string() << "\n";
    const std::vector<std::string> env{"HOME=" + home.string(),
                                       "XDG_DATA_HOME=" + (config_ / "data").string()};
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"launcher"}, env);
    ASSERT_TRUE(started);
    App& app = *started;
    const auto tray = tray_;
    // The tray can answer before the modules are synchronised: press until the hotkey is there.
    ASSERT_TRUE(open_panel("launcher", "super+space")) << "launcher panel not shown\n" << app.error_output();
    x11_test::run({"xdotool", "type", "--delay", "40", "segnaposto"});
    // Enter acts once the answer is on screen; until then it finds no row and does nothing.
    EXPECT_TRUE(eventually(
        [&] {
            if (!fs::exists(marker) && !hidden("launcher")) {
                x11_test::press_keys("Return");
                std::this_thread::sleep_for(300ms);
            }
            return fs::exists(marker);
        },
        15s))
        << "the application did not start";
    EXPECT_TRUE(eventually([&] { return hidden("launcher"); })) << "the panel stayed open";
    quit_from_tray(app, *tray);
}

TEST_F(Brumeta, ClipboardHistoryKeepsWhatAnotherApplicationCopies) {
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"clipboard_manager"});
    ASSERT_TRUE(started);
    App& app = *started;
    const auto tray = tray_;

    const fs::path copied = config_ / "copied.txt";
    std::ofstream(copied) << "copiato da un'altra applicazione";
    ASSERT_EQ(x11_test::run({"xclip", "-selection", "clipboard", "-i", copied.string()}), 0);
    EXPECT_TRUE(
        eventually([&] { return newest_clipboard_text() == "copiato da un'altra applicazione"; }, 10s))
        << app.error_output();

    x11_test::press_keys("ctrl+alt+v");
    ASSERT_TRUE(eventually([&] { return shown_and_focused("clipboard"); })) << "clipboard panel not shown";
    std::this_thread::sleep_for(700ms); // let the view paint before the picture
    screenshot("clipboard", "e2e-clipboard-history.png");
    quit_from_tray(app, *tray);
}

// Another application copies a gigabyte of text (made up as it is sent): the app reads no
// further than an entry holds, grows by far less than the copy, stores nothing of it, says so in
// one line, and the next ordinary copy lands.
TEST_F(Brumeta, AGigabyteCopyIsPassedOverAndTheNextCopyLands) {
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"clipboard_manager"});
    ASSERT_TRUE(started);
    App& app = *started;
    const auto tray = tray_;

    const fs::path copied = config_ / "copied.txt";
    std::ofstream(copied) << "prima";
    ASSERT_EQ(x11_test::run({"xclip", "-selection", "clipboard", "-i", copied.string()}), 0);
    ASSERT_TRUE(eventually([&] { return newest_clipboard_text() == "prima"; }, 10s)) << app.error_output();
    // What an earlier test left on the clipboard may be in the history already: count from here.
    const auto before = query_rows("SELECT count(*) FROM clipboard_items");
    ASSERT_EQ(before.size(), 1U);
    const auto idle = test_process::memory_kib(app.pid(), "VmRSS");
    ASSERT_TRUE(idle);
    {
        x11_test::Child owner({BRUMETA_HUGE_OWNER, std::to_string(1ULL << 30)}, "ready");
        ASSERT_TRUE(owner.ready());
        const auto sent = owner.line_starting("sent ", 20s);
        ASSERT_TRUE(sent) << "the app never ended the transfer" << app.error_output();
        EXPECT_LT(std::stoull(sent->substr(5)), 1ULL << 30);
        EXPECT_FALSE(owner.line_starting("sent ", 2s)) << "the same copy was read again";
    }
    std::ofstream(copied) << "dopo la copia enorme";
    ASSERT_EQ(x11_test::run({"xclip", "-selection", "clipboard", "-i", copied.string()}), 0);
    EXPECT_TRUE(eventually([&] { return newest_clipboard_text() == "dopo la copia enorme"; }, 10s))
        << app.error_output();

    const auto peak = test_process::memory_kib(app.pid(), "VmHWM");
    ASSERT_TRUE(peak);
    EXPECT_LT(*peak - *idle, 200 * 1024) << "KiB above the idle size";
    EXPECT_EQ(query_rows("SELECT count(*) FROM clipboard_items"),
              std::vector<std::string>{std::to_string(std::stoi(before.front()) + 1)});
    EXPECT_EQ(query_rows("SELECT count(*) FROM clipboard_items WHERE length(content) > 100"),
              std::vector<std::string>{"0"})
        << "a part of the huge copy was stored";
    // One line, once, and nothing else.
    quit_from_tray(app, *tray, "[brumeta] appunti: la copia supera i 32 MiB e non entra nella cronologia\n");
}

TEST_F(Brumeta, ClipboardEntryChosenWithTheArrowsIsPastedIntoTheApplicationThatHadTheFocus) {
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"clipboard_manager"});
    ASSERT_TRUE(started);
    App& app = *started;
    for (const std::string text : {"il testo più vecchio", "il testo più nuovo"}) {
        ASSERT_TRUE(copied_by_another_application(text)) << app.error_output();
    }
    TextField field;
    ASSERT_TRUE(field.ready());
    ASSERT_TRUE(eventually([&] {
        auto w = x_.by_role("text-field");
        return w && x_.active_window() == *w;
    }));

    ASSERT_TRUE(open_panel("clipboard", "ctrl+alt+v")) << "clipboard panel not shown\n" << app.error_output();
    x11_test::press_keys("Down");
    x11_test::press_keys("Return");

    EXPECT_EQ(field.next_text(10s), "il testo più vecchio") << app.error_output();
    EXPECT_TRUE(eventually([&] { return hidden("clipboard"); }));
    quit_from_tray(app, *tray_);
}

TEST_F(Brumeta, WindowManagerHotkeySnapsTheFocusedWindowToTheLeftHalf) {
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"window_manager"});
    ASSERT_TRUE(started);
    App& app = *started;
    const auto tray = tray_;

    const ::Window other = x_.create_foreign_window(300, 200, 400, 300);
    ASSERT_TRUE(eventually([&] { return x_.viewable(other); }));
    x11_test::run({"xdotool", "windowactivate", std::to_string(other)});
    ASSERT_TRUE(eventually([&] { return x_.active_window() == other; }));
    const int half = x_.screen_width() / 2;
    // Until the hotkeys are registered a press does nothing: press until the window moves.
    const auto snapped = [&] {
        const auto g = x_.geometry(other);
        return g.x < 20 && g.y < 60 && g.x + g.width <= half && g.x + g.width > half - 20;
    };
    EXPECT_TRUE(eventually(
        [&] {
            if (!snapped()) {
                x11_test::press_keys("ctrl+alt+Left");
                std::this_thread::sleep_for(300ms);
            }
            return snapped();
        },
        15s))
        << "the window did not snap to the left half\n"
        << app.error_output();
    quit_from_tray(app, *tray);
}

TEST_F(Brumeta, RemoteCommandsReachTheRunningInstanceAndRefuseWhatItCannotDo) {
    const auto refused_within_two_seconds = [&](const RemoteRun& run, const std::string& line_start) {
        EXPECT_EQ(run.status, 1) << run.error;
        EXPECT_LT(run.took, 2s);
        EXPECT_EQ(run.error.rfind("[brumeta] " + line_start, 0), 0U) << run.error;
        EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 1) << run.error;
    };
    // Nothing runs yet, and a remote command does not start anything.
    refused_within_two_seconds(run_remote(config_, {"--toggle", "clipboard"}), "brumeta non è in esecuzione");
    EXPECT_FALSE(fs::exists(config_ / "com.mirapo.brumeta" / "brumeta.pid"));

    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"clipboard_manager", "window_manager"});
    ASSERT_TRUE(started);
    App& app = *started;
    const auto tray = tray_;

    const auto toggle = run_remote(config_, {"--toggle", "clipboard"});
    EXPECT_EQ(toggle.status, 0) << toggle.error;
    EXPECT_EQ(toggle.error, "");
    EXPECT_TRUE(eventually([&] { return shown_and_focused("clipboard"); })) << "clipboard panel not shown";
    EXPECT_EQ(run_remote(config_, {"--toggle", "clipboard"}).status, 0);
    EXPECT_TRUE(eventually([&] { return hidden("clipboard"); })) << "second toggle did not hide it";
    EXPECT_EQ(run_remote(config_, {"--toggle=settings"}).status, 0);
    EXPECT_TRUE(eventually([&] { return shown_and_focused("settings"); })) << "settings window not shown";

    const ::Window other = x_.create_foreign_window(300, 200, 400, 300);
    ASSERT_TRUE(eventually([&] { return x_.viewable(other); }));
    x11_test::run({"xdotool", "windowactivate", std::to_string(other)});
    ASSERT_TRUE(eventually([&] { return x_.active_window() == other; }));
    const auto snap = run_remote(config_, {"--action", "right_half"});
    EXPECT_EQ(snap.status, 0) << snap.error;
    EXPECT_TRUE(eventually([&] { return x_.geometry(other).x >= x_.screen_width() / 2 - 20; }))
        << "the window did not snap to the right half";

    refused_within_two_seconds(run_remote(config_, {"--toggle", "shelf"}), "il modulo Shelf è disattivato");
    refused_within_two_seconds(run_remote(config_, {"--toggle", "Clipboard"}),
                               "finestra sconosciuta: Clipboard");
    refused_within_two_seconds(run_remote(config_, {"--action", "Maximize"}), "azione sconosciuta: Maximize");
    const auto usage = run_remote(config_, {"--toggle"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.error.rfind("[brumeta] --toggle richiede un nome", 0), 0U) << usage.error;

    // None of that took over from or ended the running instance.
    EXPECT_EQ(kill(app.pid(), 0), 0);
    EXPECT_FALSE(app.wait_exit(0ms).has_value());
    quit_from_tray(app, *tray);
    refused_within_two_seconds(run_remote(config_, {"--action", "maximize"}), "brumeta non è in esecuzione");
}

TEST_F(Brumeta, QuickTaskCaptureSendsTheTypedTitleToTaskwarrior) {
    const fs::path tasks = config_ / "tasks";
    const fs::path rc = config_ / "taskrc";
    fs::create_directories(tasks);
    std::ofstream(rc) << "data.location=" << tasks.string() << "\nconfirmation=off\n";
    const std::vector<std::string> env{"TASKDATA=" + tasks.string(), "TASKRC=" + rc.string()};
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"quick_task_capture"}, env);
    ASSERT_TRUE(started);
    App& app = *started;
    const auto tray = tray_;
    // Typed as soon as the window has the focus, whether or not its page has loaded yet (on a
    // busy machine the first show maps the window before): nothing typed may be lost.
    ASSERT_TRUE(open_panel("quick_task", "ctrl+alt+t", false)) << "quick task panel not shown\n"
                                                               << app.error_output();
    x11_test::run({"xdotool", "type", "--delay", "40", "Comprare il pane"});
    x11_test::press_keys("Return");
    const auto exported = [&] {
        test_process::Process task({.argv = {"task", "export"}, .env = env, .pipe_stdout = true});
        std::string out;
        while (auto line = task.read_line(5s)) {
            out += *line;
        }
        return out;
    };
    EXPECT_TRUE(eventually([&] { return exported().find("\"Comprare il pane\"") != std::string::npos; }, 10s))
        << exported() << "\n"
        << app.error_output();
    quit_from_tray(app, *tray);
}

// A `task` that hangs until the test lets it go (or kills it): meanwhile the panels, their
// hotkeys and the tray answer as ever, and the capture is answered once `task` is done.
TEST_F(Brumeta, AHungTaskwarriorHoldsUpNeitherThePanelsNorTheTray) {
    const fs::path bin = config_ / "bin";
    const fs::path go = config_ / "go";
    const fs::path pid = config_ / "task.pid";
    const fs::path added = config_ / "added";
    fs::create_directories(bin);
    ASSERT_EQ(mkfifo(go.c_str(), 0600), 0);
    std::ofstream(bin / "task") << "#!/bin/sh\necho $$ > '" << pid.string() << ".new'\nmv '" << pid.string()
                                << ".new' '" << pid.string() << "'\nread line < '" << go.string()
                                << "'\nfor a in \"$@\"; do last=$a; done\nprintf '%s\\n' \"$last\" >> '"
                                << added.string() << "'\n";
    fs::permissions(bin / "task", fs::perms::owner_all);
    // However the test ends, a `task` still waiting is let go rather than left behind.
    struct LetGo {
        fs::path go;
        ~LetGo() {
            const int fd = ::open(go.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                (void)!::write(fd, "ok\n", 3);
                ::close(fd);
            }
        }
    } let_go{go};
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"quick_task_capture", "shelf"},
                                      {"PATH=" + bin.string() + ":" + std::getenv("PATH")});
    ASSERT_TRUE(started);
    App& app = *started;
    const std::string tray = *tray_;
    const auto captured = [&] { return query_rows("SELECT title FROM captured_tasks ORDER BY id"); };
    const auto task_pid = [&]() -> pid_t {
        std::ifstream in(pid);
        pid_t p = 0;
        return in >> p ? p : 0;
    };
    const auto capture = [&](const std::string& title) {
        fs::remove(pid);
        ASSERT_TRUE(open_panel("quick_task", "ctrl+alt+t")) << app.error_output();
        x11_test::run({"xdotool", "type", "--delay", "40", title});
        x11_test::press_keys("Return");
        ASSERT_TRUE(eventually([&] { return task_pid() != 0; }, 15s)) << "task was not started";
    };

    ASSERT_NO_FATAL_FAILURE(capture("Comprare il pane"));
    // Escape hides the panel, another panel's hotkey shows and hides it, the tray menu opens
    // the settings window: all while `task` waits.
    x11_test::press_keys("Escape");
    EXPECT_TRUE(eventually([&] { return hidden("quick_task"); })) << "Escape did not hide the panel";
    x11_test::press_keys("ctrl+alt+s");
    EXPECT_TRUE(eventually([&] { return shown_and_focused("shelf"); })) << "shelf hotkey showed nothing";
    x11_test::press_keys("ctrl+alt+s");
    EXPECT_TRUE(eventually([&] { return hidden("shelf"); })) << "second press did not hide the shelf";
    ASSERT_TRUE(sni_.click_at(tray, menu_path, menu_id(tray, "Impostazioni…")));
    EXPECT_TRUE(eventually([&] { return shown_and_focused("settings"); })) << "settings window not shown";
    EXPECT_TRUE(captured().empty());

    // Let it go: the task is added, then logged.
    std::ofstream(go) << "ok\n";
    EXPECT_TRUE(eventually([&] { return captured() == std::vector<std::string>{"Comprare il pane"}; }, 10s))
        << app.error_output();
    std::ifstream in(added);
    std::string line;
    EXPECT_TRUE(std::getline(in, line) && line == "Comprare il pane") << line;

    // A `task` killed half-way adds nothing and logs nothing; the app goes on.
    ASSERT_NO_FATAL_FAILURE(capture("Mai arrivato"));
    ASSERT_EQ(kill(task_pid(), SIGTERM), 0);
    x11_test::press_keys("Escape");
    EXPECT_TRUE(eventually([&] { return hidden("quick_task"); }));
    ASSERT_NO_FATAL_FAILURE(capture("Dopo l'errore"));
    std::ofstream(go) << "ok\n";
    EXPECT_TRUE(eventually(
        [&] {
            return captured() == std::vector<std::string>{"Comprare il pane", "Dopo l'errore"};
        },
        10s))
        << app.error_output();
    quit_from_tray(app, tray);
}

TEST_F(Brumeta, WithoutAnyTrayHostTheSettingsWindowOpensByItself) {
    // No StatusNotifierWatcher on the bus and no X tray: the icon has nowhere to show, so the
    // settings window is the way in. The menu still answers over the bus.
    App app(config_);
    ASSERT_TRUE(eventually([&] { return shown_and_focused("settings"); }, 15s)) << app.error_output();
    auto tray = tray_of(app);
    ASSERT_TRUE(tray.has_value()) << app.error_output();
    std::this_thread::sleep_for(1500ms); // let the view paint before the picture
    screenshot("settings", "e2e-settings-without-tray.png");
    quit_from_tray(app, *tray);
}

TEST_F(Brumeta, ATrayHostThatGoesAwayOpensTheSettingsWindow) {
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    App app(config_);
    auto tray = tray_of(app);
    ASSERT_TRUE(tray.has_value()) << app.error_output();
    ASSERT_TRUE(eventually([&] { return !sni_.items().empty(); })) << "the icon did not register";
    // With a tray the settings stay closed: the tray menu opens them, then they close.
    ASSERT_TRUE(sni_.click_at(*tray, menu_path, menu_id(*tray, "Impostazioni…")));
    ASSERT_TRUE(eventually([&] { return shown_and_focused("settings"); }));
    x_.request_close(*x_.by_role("settings"));
    ASSERT_TRUE(eventually([&] { return hidden("settings"); }));

    stop_tray_watcher(); // the panel goes away
    EXPECT_TRUE(eventually([&] {
        auto w = x_.by_role("settings");
        return w && x_.viewable(*w);
    })) << app.error_output();
    quit_from_tray(app, *tray);
}

TEST_F(Brumeta, FatalStartupFailureStopsWithItsMessage) {
    // A file where the data directory should be: setup fails before the tray exists.
    std::ofstream(config_ / "com.mirapo.brumeta") << "not a folder";
    App app(config_);
    auto status = app.wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << "still running after a fatal start-up failure";
    EXPECT_NE(*status, 0);
    const auto text = app.error_output();
    EXPECT_EQ(text.rfind("[brumeta] impossibile creare la cartella dati locale", 0), 0U) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST_F(Brumeta, WithoutAnX11DisplayItStopsAtOnceWithOneLine) {
    for (const char* display : {"DISPLAY=", "DISPLAY=:99"}) {
        SCOPED_TRACE(display);
        App app(config_, {display, "WAYLAND_DISPLAY=wayland-0"});
        auto status = app.wait_exit(5s);
        ASSERT_TRUE(status.has_value()) << "still running without a display";
        EXPECT_NE(*status, 0);
        const auto text = app.error_output();
        EXPECT_EQ(text.rfind("[brumeta] brumeta richiede un display X11", 0), 0U) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

TEST_F(Brumeta, ACrashWhileWebKitSetsUpWithoutEglMakesLaterStartsKeepEgl) {
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    const fs::path marker = config_ / "cache" / "brumeta" / "ui-without-egl";
    {
        // Ended hard in its first seconds, as by a quit at log-out: nothing to do with EGL.
        App killed(config_);
        ASSERT_TRUE(tray_of(killed).has_value()) << killed.error_output();
        ::kill(killed.pid(), SIGKILL);
        EXPECT_TRUE(killed.wait_exit().has_value());
    }
    EXPECT_FALSE(fs::exists(marker));
    {
        // A crash while WebKit sets up its side without EGL, as a WebKit that needs it would.
        App crashed(config_);
        ASSERT_TRUE(tray_of(crashed).has_value()) << crashed.error_output();
        ::kill(crashed.pid(), SIGSEGV);
        EXPECT_TRUE(crashed.wait_exit().has_value());
    }
    std::string kept;
    std::ifstream in(marker);
    std::getline(in, kept);
    EXPECT_EQ(kept, "failed");

    App app(config_);
    auto tray = tray_of(app);
    ASSERT_TRUE(tray.has_value()) << app.error_output();
    EXPECT_TRUE(eventually([&] { return app.maps_library("libEGL_mesa"); }, 10s));
    quit_from_tray(app, *tray);
}

} // namespace
} // namespace brumeta::e2e
