// The real brumeta on a private headless Wayland desktop (Sway or KWin), with no DISPLAY and no
// XWayland: started with a scratch configuration, its modules switched on through its database
// file, its panels toggled from outside, and looked at as the compositor sees them.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headless_compositor.hpp"
#include "process.hpp"
#include "sni_client.hpp"

namespace brumeta::wayland_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_wayland::eventually;

// One run of the app on `desktop`, with standard error captured in `config`.
class App {
  public:
    App(const test_wayland::HeadlessCompositor& desktop, const fs::path& config,
        const std::vector<std::string>& env_changes = {});
    pid_t pid() const { return process_.pid(); }
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = 10s) { return process_.wait(timeout); }
    std::string error_output() const;

  private:
    fs::path stderr_path_;
    test_process::Process process_;
};

// Types on Sway's seat as a person would: wtype with `args` ("text", or "-k", "Return").
void type(const test_wayland::HeadlessSway& sway, const std::vector<std::string>& args);

// What shows the app's tray icon: a StatusNotifier host (a stand-in watcher the test reads over
// D-Bus), or none, so that GNOME Shell's top bar shows it through brumeta's extension.
enum class TrayHost { status_notifier, gnome_top_bar };

class WaylandApp {
  public:
    // The desktop must be ready; the stand-in tray watcher is started on its bus where the host
    // is a StatusNotifier one. Call through ASSERT_NO_FATAL_FAILURE(setup()).
    explicit WaylandApp(test_wayland::HeadlessCompositor& desktop, TrayHost host = TrayHost::status_notifier);
    void setup();

    // A first start creates the database (and quits from the tray); the modules are switched
    // on in it, then the app starts again with them and its tray answers.
    std::unique_ptr<App> start_with_modules(const std::vector<std::string>& modules,
                                            const std::vector<std::string>& env = {});
    std::optional<std::string> tray_of(const App& app);
    // Shows or hides the panel `label` ("launcher") from outside the app, as a key bound in the
    // desktop's settings does: `brumeta --toggle LABEL`; true once the app carried it out.
    bool toggle(const std::string& label);
    void quit_from_tray(App& app);
    // Chooses the tray menu's item labelled `label`; false when there is none to choose.
    bool choose_in_tray(const App& app, const std::string& label);

    const fs::path& config() const { return config_; }
    std::vector<std::string> app_env() const;

  private:
    void enable_modules(const std::vector<std::string>& modules);

    // The top bar's menu items, by the shell's Eval: "<label>\t<sensitive>" each.
    std::vector<std::string> top_bar_items() const;

    test_wayland::HeadlessCompositor& desktop_;
    TrayHost host_;
    fs::path config_;
    std::unique_ptr<test_process::Process> watcher_;
    std::unique_ptr<x11_test::SniClient> sni_;
    std::optional<std::string> tray_;
};

} // namespace brumeta::wayland_e2e
