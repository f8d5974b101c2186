// The real brumeta: started with a scratch configuration directory, modules switched on through
// its database file, panels toggled with global hotkeys, quit from the tray menu.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "sni_client.hpp"
#include "x11_inspect.hpp"
#include "x11_test_support.hpp"

namespace brumeta::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using x11_test::eventually;

constexpr const char* item_path = "/org/ayatana/NotificationItem/brumeta_tray";
constexpr const char* menu_path = "/org/ayatana/NotificationItem/brumeta_tray/Menu";

// One run of the app, with its own configuration directory and captured standard error.
class App {
  public:
    App(const fs::path& config, std::vector<std::string> env_changes = {})
        : stderr_path_(config / "stderr.txt"), process_([&] {
              env_changes.insert(env_changes.begin(), "XDG_CONFIG_HOME=" + config.string());
              return test_process::Options{.argv = {BRUMETA_EXECUTABLE},
                                           .env = std::move(env_changes),
                                           .stderr_file = stderr_path_,
                                           .stop_signal = SIGKILL};
          }()) {}

    pid_t pid() const { return process_.pid(); }

    // The exit status once the process has ended within `timeout`.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = 10s) { return process_.wait(timeout); }

    std::string error_output() const {
        std::ifstream in(stderr_path_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    fs::path stderr_path_;
    test_process::Process process_;
};

class Brumeta : public ::testing::Test {
  protected:
    void SetUp() override {
        config_ =
            fs::path(std::getenv("HOME")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(config_);
        fs::create_directories(BRUMETA_TEST_OUTPUT);
    }

    // The bus name through which the app's tray menu answers, once the tray exists.
    std::optional<std::string> tray_of(const App& app) {
        std::optional<std::string> found;
        eventually(
            [&] {
                for (const auto& name : sni_.names_of_pid(static_cast<unsigned>(app.pid()))) {
                    if (!sni_.menu_at(name, menu_path).empty()) {
                        found = name;
                    }
                }
                return found.has_value();
            },
            15s);
        return found;
    }

    int menu_id(const std::string& bus_name, const std::string& label) {
        for (const auto& item : sni_.menu_at(bus_name, menu_path)) {
            if (item.label == label) {
                return item.id;
            }
        }
        return -1;
    }

    void quit_from_tray(App& app, const std::string& bus_name) {
        ASSERT_TRUE(sni_.click_at(bus_name, menu_path, menu_id(bus_name, "Esci")));
        EXPECT_EQ(app.wait_exit(), 0);
        EXPECT_EQ(without_known_glib_noise(app.error_output()), "");
    }

    // Now and then (about one run in ten) GIO reports a message sent on a session-bus
    // connection whose set-up has not finished, from inside the libraries the shell uses; it
    // changes nothing the app does. Every other line still fails the test.
    static std::string without_known_glib_noise(const std::string& text) {
        static const std::regex noise(
            R"(\n?\(brumeta:[0-9]+\): GLib-GIO-CRITICAL \*\*: [0-9:.]+: check_unclosed: )"
            R"(assertion 'flags & FLAG_INITIALIZED' failed\n)");
        return std::regex_replace(text, noise, "");
    }

    void enable_modules(const std::vector<std::string>& modules) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((config_ / "com.mirapo.brumeta" / "brumeta.sqlite3").c_str(), &db), SQLITE_OK);
        for (const auto& id : modules) {
            const std::string sql = "INSERT INTO module_state (module_id, enabled) VALUES ('" + id +
                                    "', 1) ON CONFLICT(module_id) DO UPDATE SET enabled = 1";
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(db);
        }
        sqlite3_close(db);
    }

    // A first start creates the database (and quits from the tray); the modules are switched
    // on in it, then the app starts again with them and its tray answers.
    std::unique_ptr<App> start_with_modules(const std::vector<std::string>& modules,
                                            const std::vector<std::string>& env = {}) {
        {
            App first(config_, env);
            auto tray = tray_of(first);
            EXPECT_TRUE(tray.has_value()) << first.error_output();
            if (!tray) {
                return nullptr;
            }
            quit_from_tray(first, *tray);
        }
        enable_modules(modules);
        auto app = std::make_unique<App>(config_, env);
        tray_ = tray_of(*app);
        EXPECT_TRUE(tray_.has_value()) << app->error_output();
        return tray_ ? std::move(app) : nullptr;
    }

    // Presses a panel's hotkey until the panel is shown with the focus: the tray can answer
    // before the module's hotkey is registered.
    bool open_panel(const std::string& role, const std::string& keys) {
        return eventually(
            [&] {
                // A panel never shown yet has no window to find.
                if (!x_.by_role(role) || hidden(role)) {
                    x11_test::press_keys(keys);
                    std::this_thread::sleep_for(300ms);
                }
                return shown_and_focused(role);
            },
            15s);
    }

    // The text of the newest clipboard history entry, "" when there is none.
    std::string newest_clipboard_text() {
        sqlite3* db = nullptr;
        std::string text;
        if (sqlite3_open_v2((config_ / "com.mirapo.brumeta" / "brumeta.sqlite3").c_str(), &db,
                            SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(
                    db, "SELECT content FROM clipboard_items WHERE kind = 'text' ORDER BY id DESC LIMIT 1",
                    -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0) != nullptr) {
                text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return text;
    }

    bool shown_and_focused(const std::string& role) {
        auto w = x_.by_role(role);
        return w && x_.viewable(*w) && x_.active_window() == *w;
    }

    bool hidden(const std::string& role) {
        auto w = x_.by_role(role);
        return w && !x_.viewable(*w);
    }

    void screenshot(const std::string& role, const std::string& name) {
        auto w = x_.by_role(role);
        ASSERT_TRUE(w.has_value());
        const auto file = fs::path(BRUMETA_TEST_OUTPUT) / name;
        EXPECT_EQ(x11_test::run({"import", "-window", std::to_string(*w), file.string()}), 0);
    }

    fs::path config_;
    std::optional<std::string> tray_; // the bus name of the app started by start_with_modules
    x11_test::SniClient sni_;
    x11_test::Inspector x_;
};

TEST_F(Brumeta, PanelHotkeyTogglesItsPanelAndEsciQuitsWithStatusZero) {
    x11_test::Child watcher({BRUMETA_FAKE_SNI_WATCHER}, "ready");
    ASSERT_TRUE(watcher.ready());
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
    x11_test::Child watcher({BRUMETA_FAKE_SNI_WATCHER}, "ready");
    ASSERT_TRUE(watcher.ready());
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
    x11_test::Child watcher({BRUMETA_FAKE_SNI_WATCHER}, "ready");
    ASSERT_TRUE(watcher.ready());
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

TEST_F(Brumeta, WindowManagerHotkeySnapsTheFocusedWindowToTheLeftHalf) {
    x11_test::Child watcher({BRUMETA_FAKE_SNI_WATCHER}, "ready");
    ASSERT_TRUE(watcher.ready());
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

TEST_F(Brumeta, QuickTaskCaptureSendsTheTypedTitleToTaskwarrior) {
    const fs::path tasks = config_ / "tasks";
    const fs::path rc = config_ / "taskrc";
    fs::create_directories(tasks);
    std::ofstream(rc) << "data.location=" << tasks.string() << "\nconfirmation=off\n";
    const std::vector<std::string> env{"TASKDATA=" + tasks.string(), "TASKRC=" + rc.string()};
    x11_test::Child watcher({BRUMETA_FAKE_SNI_WATCHER}, "ready");
    ASSERT_TRUE(watcher.ready());
    auto started = start_with_modules({"quick_task_capture"}, env);
    ASSERT_TRUE(started);
    App& app = *started;
    const auto tray = tray_;
    ASSERT_TRUE(open_panel("quick_task", "ctrl+alt+t")) << "quick task panel not shown\n"
                                                        << app.error_output();
    // The view focuses its field when the panel's opened event reaches it, a moment after the
    // window has the focus: keys typed before that are lost.
    std::this_thread::sleep_for(700ms);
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
    auto watcher =
        std::make_unique<x11_test::Child>(std::vector<std::string>{BRUMETA_FAKE_SNI_WATCHER}, "ready");
    ASSERT_TRUE(watcher->ready());
    App app(config_);
    auto tray = tray_of(app);
    ASSERT_TRUE(tray.has_value()) << app.error_output();
    ASSERT_TRUE(eventually([&] { return !sni_.items().empty(); })) << "the icon did not register";
    // With a tray the settings stay closed: the tray menu opens them, then they close.
    ASSERT_TRUE(sni_.click_at(*tray, menu_path, menu_id(*tray, "Impostazioni…")));
    ASSERT_TRUE(eventually([&] { return shown_and_focused("settings"); }));
    x_.request_close(*x_.by_role("settings"));
    ASSERT_TRUE(eventually([&] { return hidden("settings"); }));

    watcher.reset(); // the panel goes away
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

} // namespace
} // namespace brumeta::e2e
