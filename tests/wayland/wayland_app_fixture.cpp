#include "wayland_app_fixture.hpp"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include <sqlite3.h>

namespace brumeta::wayland_e2e {
namespace {

constexpr const char* menu_path = "/org/ayatana/NotificationItem/brumeta_tray/Menu";

} // namespace

App::App(const test_wayland::HeadlessCompositor& desktop, const fs::path& config,
         const std::vector<std::string>& env_changes)
    : stderr_path_(config / "stderr.txt"), process_([&] {
          auto env = desktop.client_env();
          env.push_back("XDG_CONFIG_HOME=" + config.string());
          env.push_back("XDG_CACHE_HOME=" + (config / "cache").string());
          env.insert(env.end(), env_changes.begin(), env_changes.end());
          return test_process::Options{.argv = {BRUMETA_EXECUTABLE},
                                       .env = std::move(env),
                                       .stderr_file = stderr_path_,
                                       .stop_signal = SIGKILL};
      }()) {}

void type(const test_wayland::HeadlessSway& sway, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"wtype"};
    argv.insert(argv.end(), args.begin(), args.end());
    test_process::Process wtype({.argv = argv, .env = sway.client_env()});
    EXPECT_EQ(wtype.wait(30s), 0);
}

std::string App::error_output() const {
    std::ifstream in(stderr_path_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

WaylandApp::WaylandApp(test_wayland::HeadlessCompositor& desktop, TrayHost host)
    : desktop_(desktop), host_(host), config_(desktop.scratch() / "app") {}

void WaylandApp::setup() {
    ASSERT_TRUE(desktop_.ready()) << desktop_.error();
    fs::create_directories(config_);
    // The test's own bus connections (the tray's menu) go to the desktop's bus.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", desktop_.bus_address().c_str(), 1);
    if (host_ == TrayHost::gnome_top_bar) {
        ASSERT_NE(dynamic_cast<test_wayland::HeadlessGnome*>(&desktop_), nullptr)
            << "a top bar needs GNOME Shell";
        return;
    }
    watcher_ = std::make_unique<test_process::Process>(test_process::Options{
        .argv = {BRUMETA_FAKE_SNI_WATCHER}, .env = desktop_.client_env(), .pipe_stdout = true});
    ASSERT_EQ(watcher_->read_line(30s), "ready") << "the stand-in StatusNotifierWatcher did not start";
    sni_ = std::make_unique<x11_test::SniClient>();
}

std::vector<std::string> WaylandApp::app_env() const {
    auto env = desktop_.client_env();
    env.push_back("XDG_CONFIG_HOME=" + config_.string());
    return env;
}

std::vector<std::string> WaylandApp::top_bar_items() const {
    const auto& gnome = dynamic_cast<const test_wayland::HeadlessGnome&>(desktop_);
    const auto answer = gnome.eval("(() => { const b = Main.panel.statusArea['brumeta']; if (!b) return []; "
                                   "return b.menu._getMenuItems().filter(i => i.label)"
                                   ".map(i => i.label.text + '\\t' + i.sensitive); })()");
    std::vector<std::string> items;
    if (!answer || answer->size() < 2 || answer->front() != '[') {
        return items;
    }
    // A JSON array of plain strings: split at the quotes (labels hold no quote).
    std::string item;
    bool inside = false;
    for (std::size_t i = 1; i + 1 < answer->size(); ++i) {
        const char c = (*answer)[i];
        if (c == '"') {
            if (inside) {
                items.push_back(item);
                item.clear();
            }
            inside = !inside;
        } else if (inside && c == '\\' && (*answer)[i + 1] == 't') {
            item += '\t';
            ++i;
        } else if (inside) {
            item += c;
        }
    }
    return items;
}

std::optional<std::string> WaylandApp::tray_of(const App& app) {
    if (host_ == TrayHost::gnome_top_bar) {
        (void)app;
        const bool shown = eventually([&] { return !top_bar_items().empty(); }, 30s);
        return shown ? std::optional<std::string>("top bar") : std::nullopt;
    }
    std::optional<std::string> found;
    eventually(
        [&] {
            // As a panel finds it (see items_of_pid).
            for (const auto& item : sni_->items_of_pid(static_cast<unsigned>(app.pid()))) {
                const auto name = x11_test::SniClient::bus_name_of(item);
                if (!sni_->menu_at(name, menu_path).empty()) {
                    found = name;
                }
            }
            return found.has_value();
        },
        30s);
    return found;
}

bool WaylandApp::toggle(const std::string& label) {
    test_process::Process remote({.argv = {BRUMETA_EXECUTABLE, "--toggle", label}, .env = app_env()});
    return remote.wait(30s) == 0;
}

bool WaylandApp::choose_in_tray(const App& app, const std::string& label) {
    if (host_ == TrayHost::status_notifier) {
        const auto tray = tray_of(app);
        for (const auto& item :
             tray ? sni_->menu_at(*tray, menu_path) : std::vector<x11_test::DbusMenuItem>{}) {
            if (item.label == label) {
                return sni_->click_at(*tray, menu_path, item.id);
            }
        }
        return false;
    }
    const auto items = top_bar_items();
    if (std::ranges::find(items, label + "\ttrue") == items.end()) {
        return false;
    }
    const auto& gnome = dynamic_cast<const test_wayland::HeadlessGnome&>(desktop_);
    const std::string js = "(() => { Main.panel.statusArea['brumeta'].menu._getMenuItems()"
                           ".filter(i => i.label && i.label.text === '" +
                           label +
                           "').forEach(i => i.activate(Clutter.get_current_event())); return true; })()";
    return gnome.eval(js).value_or("") == "true";
}

void WaylandApp::quit_from_tray(App& app) {
    if (host_ == TrayHost::gnome_top_bar) {
        ASSERT_TRUE(tray_of(app).has_value()) << app.error_output();
        ASSERT_TRUE(choose_in_tray(app, "Esci")) << testing::PrintToString(top_bar_items());
        EXPECT_EQ(app.wait_exit(30s), 0) << app.error_output();
        return;
    }
    const auto tray = tray_of(app);
    ASSERT_TRUE(tray.has_value()) << app.error_output();
    int quit = -1;
    for (const auto& item : sni_->menu_at(*tray, menu_path)) {
        if (item.label == "Esci") {
            quit = item.id;
        }
    }
    ASSERT_TRUE(sni_->click_at(*tray, menu_path, quit));
    EXPECT_EQ(app.wait_exit(30s), 0) << app.error_output();
}

void WaylandApp::enable_modules(const std::vector<std::string>& modules) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((config_ / "com.mirapo.brumeta" / "brumeta.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    for (const auto& id : modules) {
        const auto sql = "INSERT INTO module_state (module_id, enabled) VALUES ('" + id +
                         "', 1) ON CONFLICT(module_id) DO UPDATE SET enabled = 1";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
}

std::unique_ptr<App> WaylandApp::start_with_modules(const std::vector<std::string>& modules,
                                                    const std::vector<std::string>& env) {
    {
        App first(desktop_, config_, env);
        EXPECT_NO_FATAL_FAILURE(quit_from_tray(first));
        if (::testing::Test::HasFailure()) {
            return nullptr;
        }
    }
    enable_modules(modules);
    auto app = std::make_unique<App>(desktop_, config_, env);
    tray_ = tray_of(*app);
    EXPECT_TRUE(tray_.has_value()) << app->error_output();
    return tray_ ? std::move(app) : nullptr;
}

} // namespace brumeta::wayland_e2e
