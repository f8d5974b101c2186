// The real brumeta under test: started with a scratch configuration directory, modules switched
// on through its database file, driven through global hotkeys and its tray's D-Bus side, and
// looked at from outside as another X client. Shared by every end-to-end test program.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sni_client.hpp"
#include "x11_inspect.hpp"
#include "x11_test_support.hpp"

namespace brumeta::e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using x11_test::eventually;

inline constexpr const char* item_path = "/org/ayatana/NotificationItem/brumeta_tray";
inline constexpr const char* menu_path = "/org/ayatana/NotificationItem/brumeta_tray/Menu";

// One run of the app, with its own configuration directory (its cache folder inside it) and
// captured standard error.
class App {
  public:
    App(const fs::path& config, std::vector<std::string> env_changes = {});

    pid_t pid() const { return process_.pid(); }

    // The exit status once the process has ended within `timeout`.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = 10s) { return process_.wait(timeout); }

    std::string error_output() const;

    // The names of the processes it started that still run (WebKitWebProces, WebKitNetworkPr).
    std::vector<std::string> helper_processes() const;
    // A variable of the environment of the first such process, if it has it.
    std::optional<std::string> helper_environment(const std::string& helper,
                                                  const std::string& variable) const;
    // Whether a shared library whose file name contains `part` is mapped into the app's process.
    bool maps_library(const std::string& part) const;

  private:
    std::vector<std::pair<pid_t, std::string>> children() const;
    fs::path stderr_path_;
    test_process::Process process_;
};

// Another application's text field (a GTK window of its own), which reports each change of its
// content: what a paste into the application that had the focus typed there.
class TextField {
  public:
    TextField();
    bool ready() const { return ready_; }
    // The content it reports next within `timeout`; nullopt when it reports nothing.
    std::optional<std::string> next_text(std::chrono::milliseconds timeout);

  private:
    test_process::Process process_;
    bool ready_ = false;
};

// Whether the field reports `text` within `timeout`, whatever it reports before.
bool text_becomes(TextField& field, const std::string& text, std::chrono::milliseconds timeout = 10s);

// One run of `brumeta ARGS…` as a remote command: its exit status (nullopt when it had not ended
// within `timeout`), its standard error and how long it ran. `scratch` holds its stderr file.
struct RemoteRun {
    std::optional<int> status;
    std::string error;
    std::chrono::milliseconds took{};
};
RemoteRun run_remote(const fs::path& scratch, const std::vector<std::string>& args,
                     std::chrono::milliseconds timeout = 15s);

class Brumeta : public ::testing::Test {
  protected:
    void SetUp() override;

    // Starts the stand-in for a desktop panel's StatusNotifierWatcher; it stays until the test
    // ends or stop_tray_watcher(). Call through ASSERT_NO_FATAL_FAILURE.
    void start_tray_watcher();
    void stop_tray_watcher() { watcher_.reset(); }

    // The bus name through which the app's tray menu answers, once the tray exists.
    std::optional<std::string> tray_of(const App& app);
    int menu_id(const std::string& bus_name, const std::string& label);
    // Quits through the tray menu: exit status 0 and nothing on standard error but `said`.
    void quit_from_tray(App& app, const std::string& bus_name, const std::string& said = "");
    // The text beside the tray icon (the item's XAyatanaLabel property); nullopt when the
    // item does not answer.
    std::optional<std::string> tray_label(const std::string& bus_name);

    // The app's database file, and statements run on it from outside, as another process.
    fs::path database() const;
    void exec_sql(const std::string& sql);
    // The rows of a query, each row's columns joined by "|" (NULL as ""); empty on any error.
    std::vector<std::string> query_rows(const std::string& sql);
    void enable_modules(const std::vector<std::string>& modules);

    // A first start creates the database (and quits from the tray); the modules are switched
    // on in it, then the app starts again with them and its tray answers.
    std::unique_ptr<App> start_with_modules(const std::vector<std::string>& modules,
                                            const std::vector<std::string>& env = {});

    // Presses a panel's hotkey until the panel is shown with the focus and (unless told not
    // to wait for it) its page drawn: the tray can answer before the module's hotkey is
    // registered.
    bool open_panel(const std::string& role, const std::string& keys, bool wait_for_page = true);

    // The text of the newest clipboard history entry, "" when there is none.
    std::string newest_clipboard_text();
    // Another application (xclip) copies `text`; whether the history has it as its newest
    // entry within 10 s.
    bool copied_by_another_application(const std::string& text);

    bool shown_and_focused(const std::string& role);
    bool hidden(const std::string& role);
    // Whether the window shows a drawn page rather than a blank: the first time a panel opens,
    // its window is shown if its page has not loaded within a moment.
    bool drawn(const std::string& role);
    // A picture of our window `role`, into test-output/`name`.
    void screenshot(const std::string& role, const std::string& name);

    fs::path config_;
    std::optional<std::string> tray_; // the bus name of the app started by start_with_modules
    x11_test::SniClient sni_;
    x11_test::Inspector x_;

  private:
    std::unique_ptr<x11_test::Child> watcher_;
};

} // namespace brumeta::e2e
