// Private headless Wayland desktops for tests: Sway (wlroots), KWin and GNOME Shell with the
// desktop portal stack on a bus of their own. Each one lives in a scratch folder of its own, is ready once
// its constructor returns with ready() true, and is stopped and removed when the object goes away. Clients
// reach it through client_env(): the compositor's socket, no DISPLAY, so nothing falls back to X11 by
// accident.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "process.hpp"

namespace brumeta::test_wayland {

namespace fs = std::filesystem;

class HeadlessCompositor {
  public:
    virtual ~HeadlessCompositor();
    HeadlessCompositor(const HeadlessCompositor&) = delete;
    HeadlessCompositor& operator=(const HeadlessCompositor&) = delete;

    bool ready() const { return error_.empty(); }
    // Why it is not ready, with the end of the compositor's log.
    const std::string& error() const { return error_; }

    // The scratch folder: the runtime folder, HOME and the XDG folders of the clients are in it.
    const fs::path& scratch() const { return scratch_; }
    // The compositor's socket as an absolute path (libwayland takes one in WAYLAND_DISPLAY).
    const std::string& wayland_display() const { return wayland_display_; }
    // The private session bus the desktop's services and its clients share.
    const std::string& bus_address() const { return bus_address_; }

    // What a client of this desktop needs, as "NAME=value" / "NAME=" changes for
    // test_process::Options::env: the socket and the bus, a Wayland session type, DISPLAY
    // removed, and HOME and the XDG folders inside the scratch folder.
    virtual std::vector<std::string> client_env() const;
    // Makes the calling process a client of this desktop: client_env() applied to its own
    // environment (before anything in it reads the session).
    void become_client() const;

    // The compositor's standard error so far (its debug log when it writes one).
    std::string log() const;

    // The output of dbus-send on the private bus with these arguments; --print-reply is added.
    std::string dbus_send(const std::vector<std::string>& args) const;

  protected:
    explicit HeadlessCompositor(const std::string& name);
    void fail(const std::string& why);
    // Starts the private session bus, in a process group of its own so that the services it
    // starts stop with it; they inherit `env`. Sets bus_address_ or error_.
    void start_bus(const std::vector<std::string>& env);
    // The same, for a bus whose daemon runs with `config` behind the `prefix` command (a change
    // of user, for instance).
    void start_bus(const std::vector<std::string>& env, const std::vector<std::string>& prefix,
                   const std::string& config);
    void stop_bus();
    // The runtime folder, HOME and the XDG folders inside the scratch folder, as "NAME=value".
    std::vector<std::string> scratch_folders_env() const;
    // `env` followed by scratch_folders_env().
    std::vector<std::string> with_scratch_folders(std::vector<std::string> env) const;

    fs::path scratch_;
    fs::path runtime_dir_;
    fs::path log_path_;
    std::string wayland_display_;
    std::string bus_address_;
    std::string error_;

  private:
    std::unique_ptr<test_process::Process> bus_;
};

// Sway with the headless backend and the pixman renderer, one 1280x800 output, no XWayland and
// a configuration that binds no keys, plus a private session bus for the clients (tray,
// notifications, remote actions). Sway refuses to run as root: under root it runs as the user
// "nobody", in a runtime folder that user owns (root's clients can still reach it).
class HeadlessSway : public HeadlessCompositor {
  public:
    HeadlessSway();
    ~HeadlessSway() override;

    // The IPC socket, for swaymsg and for clients that speak Sway's IPC.
    const std::string& swaysock() const { return swaysock_; }
    std::vector<std::string> client_env() const override;

    // The output of `swaymsg` with these arguments (e.g. {"-t", "get_tree"}).
    std::string swaymsg(const std::vector<std::string>& args) const;

  private:
    std::string swaysock_;
    std::unique_ptr<test_process::Process> sway_;
    // Without input devices the seat has a keyboard only while some client holds a virtual
    // one; each wtype run would add and remove it, and the focused client would lose the
    // keyboard focus with it. One keyboard stays for the desktop's life, as a real one does.
    std::unique_ptr<test_process::Process> resident_keyboard_;
};

// KWin's virtual backend inside a private session bus whose activation environment names KDE,
// so the bus starts xdg-desktop-portal with its KDE backend on demand; ready once KWin owns its
// bus name and the portal answers. The installed kwin_wayland carries a file capability some
// sandboxes refuse to execute: a copy without it (its name must still end in kwin_wayland) runs.
class HeadlessKwin : public HeadlessCompositor {
  public:
    HeadlessKwin();
    ~HeadlessKwin() override;

    std::vector<std::string> client_env() const override;

    // Runs a KWin script (JavaScript, KWin 5.27's API: workspace.clientList(), ...) and returns
    // what it passed to say(...), one line per call, once it has run to its end; nothing when
    // it could not be loaded or did not finish within 30 s.
    std::optional<std::vector<std::string>> run_script(const std::string& body);

    // Stops KWin (SIGSTOP) as a hung compositor: it answers nothing, on its socket or on the
    // bus (scripting included), until answer_again(); the bus and its services go on.
    void stop_answering() const;
    void answer_again() const;

  private:
    std::unique_ptr<test_process::Process> kwin_;
    int scripts_ = 0;
};

// GNOME Shell 43 headless on one 1280x800 virtual monitor, no XWayland, run as the user
// "nobody" (under root) with a private session bus and a private, empty system bus (the shell
// asks logind for seats where /run/systemd/seats exists). Its portals are the GNOME ones only.
// Ready once the shell has finished its start and left the overview. The shell runs with its
// Eval interface open: the tests' eyes and hands, never anything the app uses.
class HeadlessGnome : public HeadlessCompositor {
  public:
    // `extensions`: folders of shell extensions (named by their uuid) found by the shell, as
    // an installed extension is; none is enabled.
    explicit HeadlessGnome(const std::vector<fs::path>& extensions = {});
    ~HeadlessGnome() override;

    std::vector<std::string> client_env() const override;

    // Evaluates `expression` (GJS, with Main, Meta, Shell, St, Clutter, GLib and Gio in scope)
    // inside the shell; its value as JSON text, or nothing when it threw or the shell did not
    // answer.
    std::optional<std::string> eval(const std::string& expression) const;
    // Enables or disables an installed extension through the shell's Extensions interface.
    bool set_extension_enabled(const std::string& uuid, bool enabled) const;
    // The shell's process, for its memory figures.
    pid_t shell_pid() const;
    // Presses and releases `keyvals` in order with the shell's own virtual keyboard (modifiers
    // first, released last): {"Control_L", "Alt_L", "v"}.
    bool press(const std::vector<std::string>& keyvals) const;

  private:
    std::unique_ptr<test_process::Process> shell_;
    std::unique_ptr<test_process::Process> system_bus_;
};

// The headless desktop a test program is run for: "kwin" gives KWin, "gnome" GNOME Shell,
// anything else Sway.
std::unique_ptr<HeadlessCompositor> start_headless(const std::string& which);

// Waits for a fact, looking again every few milliseconds; false once `timeout` passed.
bool eventually(const std::function<bool()>& fact,
                std::chrono::milliseconds timeout = std::chrono::seconds(30));

} // namespace brumeta::test_wayland
