#include "app_fixture.hpp"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <sqlite3.h>

namespace brumeta::e2e {

App::App(const fs::path& config, std::vector<std::string> env_changes)
    : stderr_path_(config / "stderr.txt"), process_([&] {
          env_changes.insert(env_changes.begin(), "XDG_CONFIG_HOME=" + config.string());
          env_changes.insert(env_changes.begin(), "XDG_CACHE_HOME=" + (config / "cache").string());
          return test_process::Options{.argv = {BRUMETA_EXECUTABLE},
                                       .env = std::move(env_changes),
                                       .stderr_file = stderr_path_,
                                       .stop_signal = SIGKILL};
      }()) {}

TextField::TextField() : process_({.argv = {BRUMETA_FAKE_TEXT_FIELD}, .pipe_stdout = true}) {
    ready_ = process_.read_line(10s) == "ready";
}

std::optional<std::string> TextField::next_text(std::chrono::milliseconds timeout) {
    auto line = process_.read_line_starting("text: ", timeout);
    return line ? std::optional(line->substr(6)) : std::nullopt;
}

bool text_becomes(TextField& field, const std::string& text, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (field.next_text(left) == text) {
            return true;
        }
    }
    return false;
}

std::string App::error_output() const {
    std::ifstream in(stderr_path_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::pair<pid_t, std::string>> App::children() const {
    std::vector<std::pair<pid_t, std::string>> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        // pid (comm) state ppid ...: the name may hold blanks and brackets, so read from the last ')'.
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == pid()) {
            found.emplace_back(std::stoi(line.substr(0, open)), line.substr(open + 1, close - open - 1));
        }
    }
    return found;
}

std::vector<std::string> App::helper_processes() const {
    std::vector<std::string> names;
    for (const auto& [child, name] : children()) {
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> App::helper_environment(const std::string& helper,
                                                   const std::string& variable) const {
    for (const auto& [child, name] : children()) {
        if (name != helper) {
            continue;
        }
        std::ifstream environ("/proc/" + std::to_string(child) + "/environ");
        for (std::string entry; std::getline(environ, entry, '\0');) {
            if (entry.starts_with(variable + "=")) {
                return entry.substr(variable.size() + 1);
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

bool App::maps_library(const std::string& part) const {
    std::ifstream maps("/proc/" + std::to_string(pid()) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.rfind('/');
        if (slash != std::string::npos && line.find(part, slash) != std::string::npos) {
            return true;
        }
    }
    return false;
}

RemoteRun run_remote(const fs::path& scratch, const std::vector<std::string>& args,
                     std::chrono::milliseconds timeout) {
    const fs::path errors = scratch / "remote-stderr.txt";
    std::vector<std::string> argv{BRUMETA_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto started = std::chrono::steady_clock::now();
    test_process::Process process({.argv = argv, .stderr_file = errors, .stop_signal = SIGKILL});
    RemoteRun run;
    run.status = process.wait(timeout);
    run.took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::ifstream in(errors);
    run.error.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

void Brumeta::SetUp() {
    config_ = fs::path(std::getenv("HOME")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(config_);
    fs::create_directories(BRUMETA_TEST_OUTPUT);
}

void Brumeta::start_tray_watcher() {
    watcher_ = std::make_unique<x11_test::Child>(std::vector<std::string>{BRUMETA_FAKE_SNI_WATCHER}, "ready");
    ASSERT_TRUE(watcher_->ready()) << "the stand-in StatusNotifierWatcher did not start";
}

std::optional<std::string> Brumeta::tray_of(const App& app) {
    std::optional<std::string> found;
    eventually(
        [&] {
            // As a panel finds it when there is one: calling every connection of a starting app
            // can reach one GLib is still setting up (see items_of_pid).
            const auto pid = static_cast<unsigned>(app.pid());
            std::vector<std::string> names;
            if (watcher_) {
                for (const auto& item : sni_.items_of_pid(pid)) {
                    names.push_back(x11_test::SniClient::bus_name_of(item));
                }
            } else {
                names = sni_.names_of_pid(pid);
            }
            for (const auto& name : names) {
                if (!sni_.menu_at(name, menu_path).empty()) {
                    found = name;
                }
            }
            return found.has_value();
        },
        15s);
    return found;
}

int Brumeta::menu_id(const std::string& bus_name, const std::string& label) {
    for (const auto& item : sni_.menu_at(bus_name, menu_path)) {
        if (item.label == label) {
            return item.id;
        }
    }
    return -1;
}

void Brumeta::quit_from_tray(App& app, const std::string& bus_name, const std::string& said) {
    ASSERT_TRUE(sni_.click_at(bus_name, menu_path, menu_id(bus_name, "Esci")));
    EXPECT_EQ(app.wait_exit(), 0);
    EXPECT_EQ(app.error_output(), said);
}

std::optional<std::string> Brumeta::tray_label(const std::string& bus_name) {
    return sni_.property(bus_name + item_path, "XAyatanaLabel");
}

fs::path Brumeta::database() const {
    return config_ / "com.mirapo.brumeta" / "brumeta.sqlite3";
}

void Brumeta::exec_sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database().c_str(), &db), SQLITE_OK);
    // The app may be writing at the same moment.
    sqlite3_busy_timeout(db, 5000);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::vector<std::string> Brumeta::query_rows(const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::string row;
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    const auto* text = sqlite3_column_text(st, i);
                    row += (i > 0 ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
                }
                rows.push_back(std::move(row));
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

void Brumeta::enable_modules(const std::vector<std::string>& modules) {
    for (const auto& id : modules) {
        exec_sql("INSERT INTO module_state (module_id, enabled) VALUES ('" + id +
                 "', 1) ON CONFLICT(module_id) DO UPDATE SET enabled = 1");
    }
}

std::unique_ptr<App> Brumeta::start_with_modules(const std::vector<std::string>& modules,
                                                 const std::vector<std::string>& env) {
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

bool Brumeta::open_panel(const std::string& role, const std::string& keys, bool wait_for_page) {
    return eventually(
        [&] {
            // A panel never shown yet has no window to find.
            if (!x_.by_role(role) || hidden(role)) {
                x11_test::press_keys(keys);
                std::this_thread::sleep_for(300ms);
            }
            return shown_and_focused(role) && (!wait_for_page || drawn(role));
        },
        15s);
}

std::string Brumeta::newest_clipboard_text() {
    const auto rows =
        query_rows("SELECT content FROM clipboard_items WHERE kind = 'text' ORDER BY id DESC LIMIT 1");
    return rows.empty() ? "" : rows.front();
}

bool Brumeta::copied_by_another_application(const std::string& text) {
    const fs::path copied = config_ / "copied.txt";
    std::ofstream(copied) << text;
    return x11_test::run({"xclip", "-selection", "clipboard", "-i", copied.string()}) == 0 &&
           eventually([&] { return newest_clipboard_text() == text; }, 10s);
}

bool Brumeta::shown_and_focused(const std::string& role) {
    auto w = x_.by_role(role);
    return w && x_.viewable(*w) && x_.active_window() == *w;
}

bool Brumeta::hidden(const std::string& role) {
    auto w = x_.by_role(role);
    return w && !x_.viewable(*w);
}

bool Brumeta::drawn(const std::string& role) {
    auto w = x_.by_role(role);
    const auto file = config_ / "drawn.png";
    if (!w || x11_test::run({"import", "-window", std::to_string(*w), file.string()}) != 0) {
        return false;
    }
    // A blank window is one or two colours; text and borders bring dozens.
    const std::string colours = x11_test::output_of({"convert", file.string(), "-format", "%k", "info:"});
    return std::atoi(colours.c_str()) > 16;
}

void Brumeta::screenshot(const std::string& role, const std::string& name) {
    auto w = x_.by_role(role);
    ASSERT_TRUE(w.has_value());
    const auto file = fs::path(BRUMETA_TEST_OUTPUT) / name;
    EXPECT_EQ(x11_test::run({"import", "-window", std::to_string(*w), file.string()}), 0);
}

} // namespace brumeta::e2e
