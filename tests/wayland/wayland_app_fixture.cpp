#include "wayland_app_fixture.hpp"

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

WaylandApp::WaylandApp(test_wayland::HeadlessCompositor& desktop)
    : desktop_(desktop), config_(desktop.scratch() / "app") {}

void WaylandApp::setup() {
    ASSERT_TRUE(desktop_.ready()) << desktop_.error();
    fs::create_directories(config_);
    // The test's own bus connections (the tray's menu) go to the desktop's bus.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", desktop_.bus_address().c_str(), 1);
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

std::optional<std::string> WaylandApp::tray_of(const App& app) {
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

void WaylandApp::quit_from_tray(App& app) {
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
