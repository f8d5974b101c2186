#include "headless_compositor.hpp"
#include "eventually.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <expected>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace brumeta::test_wayland {
namespace {

using namespace std::chrono_literals;
using test_process::Options;
using test_process::Process;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string tail_of(const std::string& text, std::size_t bytes) {
    return text.size() <= bytes ? text : text.substr(text.size() - bytes);
}

// The socket a compositor created in `dir` ("wayland-0", not its ".lock"), or empty.
std::string wayland_socket_in(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const auto name = entry.path().filename().string();
        if (name.starts_with("wayland-") && !name.ends_with(".lock") && entry.is_socket(ec)) {
            return entry.path().string();
        }
    }
    return {};
}

bool still_running(Process& p) {
    return !p.wait(0ms).has_value();
}

// Stops a process group started through setsid and waits until its leader has ended; the
// services the bus started in it go with it.
void stop_group(std::unique_ptr<Process>& leader) {
    if (leader && leader->started()) {
        ::kill(-leader->pid(), SIGTERM);
        if (!leader->wait(10s)) {
            ::kill(-leader->pid(), SIGKILL);
            leader->wait(10s);
        }
        // Members that outlive their leader still carry its group id.
        const bool gone = eventually([&] { return ::kill(-leader->pid(), 0) != 0; }, 10s);
        if (!gone) {
            ::kill(-leader->pid(), SIGKILL);
        }
    }
    leader.reset();
}

// Under root, the command prefix that runs a program as the user "nobody", with the scratch
// folder's own folders (everything below them too) given to that user; empty for other users.
std::expected<std::vector<std::string>, std::string> unprivileged(const fs::path& scratch) {
    if (::geteuid() != 0) {
        return std::vector<std::string>{};
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        return std::unexpected("there is no user 'nobody' to run it as");
    }
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(scratch, ec)) {
        if (::lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            return std::unexpected("chown: " + std::string(std::strerror(errno)));
        }
    }
    return std::vector<std::string>{"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                                    "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", "--"};
}

// The text of the string a dbus-send --print-reply printed last, or nothing.
std::optional<std::string> last_string_of(const std::string& reply) {
    const auto open = reply.rfind("   string \"");
    const auto close = reply.rfind('"');
    if (open == std::string::npos || close <= open + 11) {
        return std::nullopt;
    }
    return reply.substr(open + 11, close - open - 11);
}

} // namespace

std::unique_ptr<HeadlessCompositor> start_headless(const std::string& which) {
    if (which == "kwin") {
        return std::make_unique<HeadlessKwin>();
    }
    if (which == "gnome") {
        return std::make_unique<HeadlessGnome>();
    }
    return std::make_unique<HeadlessSway>();
}

bool eventually(const std::function<bool()>& fact, std::chrono::milliseconds timeout) {
    return test_common::eventually(fact, timeout);
}

HeadlessCompositor::HeadlessCompositor(const std::string& name) {
    std::string pattern = (fs::temp_directory_path() / ("brumeta-" + name + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error_ = "mkdtemp: " + std::string(std::strerror(errno));
        return;
    }
    scratch_ = pattern;
    runtime_dir_ = scratch_ / "runtime";
    log_path_ = scratch_ / "compositor.log";
    for (const char* sub : {"runtime", "home", "config", "data", "cache"}) {
        fs::create_directories(scratch_ / sub);
    }
    fs::permissions(scratch_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(runtime_dir_, fs::perms::owner_all);
}

HeadlessCompositor::~HeadlessCompositor() {
    if (!scratch_.empty()) {
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }
}

void HeadlessCompositor::fail(const std::string& why) {
    error_ = why + "\n--- compositor log (end) ---\n" + tail_of(log(), 4000);
}

std::string HeadlessCompositor::log() const {
    return read_text(log_path_);
}

void HeadlessCompositor::start_bus(const std::vector<std::string>& env) {
    start_bus(env, {}, "--session");
}

void HeadlessCompositor::start_bus(const std::vector<std::string>& env,
                                   const std::vector<std::string>& prefix, const std::string& config) {
    std::vector<std::string> argv = {"setsid"};
    argv.insert(argv.end(), prefix.begin(), prefix.end());
    argv.insert(argv.end(), {"dbus-daemon", config, "--nofork", "--nopidfile", "--print-address=1",
                             "--address=unix:path=" + (runtime_dir_ / "bus").string()});
    bus_ = std::make_unique<Process>(Options{
        .argv = argv,
        .env = env,
        .pipe_stdout = true,
        .stderr_file = scratch_ / "bus.log",
    });
    auto address = bus_->started() ? bus_->read_line(30s) : std::nullopt;
    if (!address || address->empty()) {
        error_ = "the private session bus did not start: " + read_text(scratch_ / "bus.log");
        return;
    }
    bus_address_ = *address;
}

void HeadlessCompositor::stop_bus() {
    stop_group(bus_);
}

void HeadlessCompositor::become_client() const {
    for (const auto& change : client_env()) {
        const auto eq = change.find('=');
        const auto name = change.substr(0, eq);
        if (eq + 1 == change.size()) {
            ::unsetenv(name.c_str());
        } else {
            ::setenv(name.c_str(), change.c_str() + eq + 1, 1);
        }
    }
}

std::vector<std::string> HeadlessCompositor::scratch_folders_env() const {
    return {
        "XDG_RUNTIME_DIR=" + runtime_dir_.string(),          "HOME=" + (scratch_ / "home").string(),
        "XDG_CONFIG_HOME=" + (scratch_ / "config").string(), "XDG_DATA_HOME=" + (scratch_ / "data").string(),
        "XDG_CACHE_HOME=" + (scratch_ / "cache").string(),
    };
}

std::vector<std::string> HeadlessCompositor::with_scratch_folders(std::vector<std::string> env) const {
    const auto folders = scratch_folders_env();
    env.insert(env.end(), folders.begin(), folders.end());
    return env;
}

std::vector<std::string> HeadlessCompositor::client_env() const {
    auto env = with_scratch_folders({
        "WAYLAND_DISPLAY=" + wayland_display_,
        "XDG_SESSION_TYPE=wayland",
        "DISPLAY=",
        "GDK_BACKEND=",
        "NO_AT_BRIDGE=1",
    });
    if (!bus_address_.empty()) {
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_address_);
    }
    return env;
}

// --- Sway ---

HeadlessSway::HeadlessSway() : HeadlessCompositor("sway") {
    if (!ready()) {
        return;
    }
    auto prefix = unprivileged(scratch_);
    if (!prefix) {
        error_ = "Sway refuses root: " + prefix.error();
        return;
    }
    std::vector<std::string> argv = *prefix;
    const auto config = scratch_ / "sway.conf";
    // No XWayland: clients under test must be native. No key bindings, so every key typed goes
    // to the focused client.
    std::ofstream(config) << "xwayland disable\n"
                             "output * mode 1280x800\n"
                             "focus_follows_mouse no\n";
    swaysock_ = (runtime_dir_ / "sway-ipc.sock").string();
    // -d: the debug log records layer surfaces, which Sway's IPC does not list.
    argv.insert(argv.end(), {"sway", "-d", "-c", config.string()});
    sway_ = std::make_unique<Process>(Options{
        .argv = argv,
        .env =
            with_scratch_folders({"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1",
                                  "WLR_HEADLESS_OUTPUTS=1", "SWAYSOCK=" + swaysock_,
                                  "DISPLAY=", "WAYLAND_DISPLAY=", "DBUS_SESSION_BUS_ADDRESS="}),
        .stderr_file = log_path_,
    });
    if (!sway_->started()) {
        error_ = sway_->error();
        return;
    }
    const bool up = eventually(
        [&] {
            if (!still_running(*sway_)) {
                return true;
            }
            wayland_display_ = wayland_socket_in(runtime_dir_);
            return !wayland_display_.empty() &&
                   swaymsg({"-t", "get_version"}).find("\"major\"") != std::string::npos;
        },
        60s);
    if (!still_running(*sway_)) {
        fail("sway ended during its start");
        return;
    }
    if (!up) {
        fail("sway did not answer on its IPC socket within 60 s");
        return;
    }
    resident_keyboard_ =
        std::make_unique<Process>(Options{.argv = {"wtype", "-s", "86400000"}, .env = client_env()});
    if (!eventually([&] { return swaymsg({"-t", "get_seats"}).find("\"keyboard\"") != std::string::npos; })) {
        fail("the seat got no keyboard");
        return;
    }
    // The KDE portal backend installed for the KWin tests would answer for Sway too (this
    // xdg-desktop-portal falls back to any backend) and fail there: a Sway session has no
    // backend offering shortcuts or remote input, so the portal here is given none.
    const auto no_portal_backends = scratch_ / "portals";
    fs::create_directories(no_portal_backends);
    start_bus(with_scratch_folders(
        {"XDG_CURRENT_DESKTOP=sway", "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=" + wayland_display_,
         "XDG_DESKTOP_PORTAL_DIR=" + no_portal_backends.string(), "SWAYSOCK=" + swaysock_,
         "DISPLAY=", "DBUS_SESSION_BUS_ADDRESS=", "NO_AT_BRIDGE=1"}));
}

HeadlessSway::~HeadlessSway() {
    stop_bus();
    resident_keyboard_.reset();
    if (sway_ && sway_->started()) {
        sway_->signal(SIGTERM);
        if (!sway_->wait(10s)) {
            sway_->signal(SIGKILL);
            sway_->wait(10s);
        }
    }
    sway_.reset();
}

std::vector<std::string> HeadlessSway::client_env() const {
    auto env = HeadlessCompositor::client_env();
    env.push_back("SWAYSOCK=" + swaysock_);
    env.push_back("XDG_CURRENT_DESKTOP=sway");
    return env;
}

std::string HeadlessSway::swaymsg(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"swaymsg", "-s", swaysock_};
    argv.insert(argv.end(), args.begin(), args.end());
    return test_process::output_of(argv);
}

// --- KWin ---

HeadlessKwin::HeadlessKwin() : HeadlessCompositor("kwin") {
    if (!ready()) {
        return;
    }
    const auto bin = scratch_ / "bin";
    fs::create_directories(bin);
    const auto kwin = bin / "kwin_wayland";
    std::error_code ec;
    // A plain copy drops the file capability (an extended attribute) and keeps the name.
    fs::copy_file("/usr/bin/kwin_wayland", kwin, ec);
    if (ec) {
        error_ = "cannot copy /usr/bin/kwin_wayland: " + ec.message();
        return;
    }
    const std::string socket_name = "wayland-kwin";
    const auto desktop_env = with_scratch_folders({
        "XDG_CURRENT_DESKTOP=KDE",
        "XDG_SESSION_TYPE=wayland",
        "XDG_SESSION_DESKTOP=KDE",
        "KDE_FULL_SESSION=true",
        "KDE_SESSION_VERSION=5",
        "QT_QPA_PLATFORM=wayland",
        "WAYLAND_DISPLAY=" + socket_name,
        "DISPLAY=",
        "DBUS_SESSION_BUS_ADDRESS=",
        "NO_AT_BRIDGE=1",
    });
    start_bus(desktop_env);
    if (!ready()) {
        return;
    }
    auto kwin_env = desktop_env;
    kwin_env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_address_);
    kwin_env.push_back("WAYLAND_DISPLAY=");
    kwin_env.push_back("KWIN_XKB_DEFAULT_KEYMAP=1");
    // Scripts' print() goes to the log, where run_script reads it.
    kwin_env.push_back("QT_LOGGING_RULES=kwin_scripting=true");
    kwin_ = std::make_unique<Process>(Options{
        .argv = {"setsid", kwin.string(), "--virtual", "--no-lockscreen", "--socket", socket_name, "--width",
                 "1280", "--height", "800"},
        .env = kwin_env,
        .stderr_file = log_path_,
    });
    if (!kwin_->started()) {
        error_ = kwin_->error();
        return;
    }
    const auto socket = runtime_dir_ / socket_name;
    const bool up = eventually(
        [&] {
            if (!still_running(*kwin_)) {
                return true;
            }
            return fs::exists(socket) &&
                   dbus_send({"--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus.NameHasOwner", "string:org.kde.KWin"})
                           .find("boolean true") != std::string::npos;
        },
        60s);
    if (!still_running(*kwin_)) {
        fail("kwin_wayland ended during its start");
        return;
    }
    if (!up) {
        fail("kwin_wayland did not take its bus name within 60 s");
        return;
    }
    wayland_display_ = socket.string();
    // Starts the portal and its KDE backend, and waits for their answer.
    const auto version = dbus_send({"--reply-timeout=60000", "--dest=org.freedesktop.portal.Desktop",
                                    "/org/freedesktop/portal/desktop", "org.freedesktop.DBus.Properties.Get",
                                    "string:org.freedesktop.portal.GlobalShortcuts", "string:version"});
    if (version.find("uint32") == std::string::npos) {
        fail("the desktop portal offers no GlobalShortcuts on the private bus: " + version);
    }
}

HeadlessKwin::~HeadlessKwin() {
    answer_again(); // a stopped KWin would take its SIGTERM only once continued
    stop_group(kwin_);
    stop_bus();
}

void HeadlessKwin::stop_answering() const {
    if (kwin_) {
        kwin_->signal(SIGSTOP);
    }
}

void HeadlessKwin::answer_again() const {
    if (kwin_) {
        kwin_->signal(SIGCONT);
    }
}

std::vector<std::string> HeadlessKwin::client_env() const {
    auto env = HeadlessCompositor::client_env();
    env.push_back("XDG_CURRENT_DESKTOP=KDE");
    env.push_back("XDG_SESSION_DESKTOP=KDE");
    env.push_back("KDE_FULL_SESSION=true");
    env.push_back("KDE_SESSION_VERSION=5");
    return env;
}

std::optional<std::vector<std::string>> HeadlessKwin::run_script(const std::string& body) {
    const std::string tag = "brumeta-probe-" + std::to_string(++scripts_);
    const auto path = scratch_ / (tag + ".js");
    std::ofstream(path) << "function say() { print(\"" << tag
                        << "\", Array.prototype.join.call(arguments, \" \")); }\n"
                        << body << "\nprint(\"" << tag << "-end\");\n";
    const auto loaded = dbus_send({"--dest=org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.loadScript",
                                   "string:" + path.string(), "string:" + tag});
    const auto number = loaded.find("int32 ");
    if (number == std::string::npos) {
        return std::nullopt;
    }
    if (std::atoi(loaded.c_str() + number + 6) < 0) {
        return std::nullopt;
    }
    // Not by its number: KWin numbers a script by the count of loaded ones, so the script at
    // /N can be another program's (the app's own, say) once an earlier one was unloaded.
    // Scripting.start runs every loaded script not yet running, this one included.
    dbus_send({"--dest=org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.start"});
    const std::string said = "js: " + tag + " ";
    std::optional<std::vector<std::string>> lines;
    eventually(
        [&] {
            const auto text = log();
            if (text.find("js: " + tag + "-end") == std::string::npos) {
                return false;
            }
            lines.emplace();
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) {
                if (const auto at = line.find(said); at != std::string::npos) {
                    lines->push_back(line.substr(at + said.size()));
                }
            }
            return true;
        },
        30s);
    dbus_send({"--dest=org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.unloadScript", "string:" + tag});
    return lines;
}

// --- GNOME Shell ---

namespace {

// Lets every user of the machine on the bus: the desktop runs as "nobody", its clients (the
// tests, the app) as whoever runs the tests.
std::string bus_config(const std::string& type, const fs::path& socket) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>" +
           type + "</type><listen>unix:path=" + socket.string() + "</listen><auth>EXTERNAL</auth>" +
           (type == "session" ? "<standard_session_servicedirs/>" : "") +
           "<policy context=\"default\"><allow user=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
}

// The installed portal backends meant for GNOME, and none of the others.
void copy_gnome_portals(const fs::path& to) {
    fs::create_directories(to);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/share/xdg-desktop-portal/portals", ec)) {
        const auto text = read_text(entry.path());
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("UseIn=") && line.find("gnome") != std::string::npos) {
                fs::copy_file(entry.path(), to / entry.path().filename(), ec);
            }
        }
    }
}

constexpr const char* eval_scope = "const { Meta, Shell, St, Clutter, GLib, Gio } = imports.gi; "
                                   "const Main = imports.ui.main; ";

} // namespace

HeadlessGnome::HeadlessGnome(const std::vector<fs::path>& extensions) : HeadlessCompositor("gnome") {
    if (!ready()) {
        return;
    }
    const auto installed = scratch_ / "data" / "gnome-shell" / "extensions";
    fs::create_directories(installed);
    for (const auto& extension : extensions) {
        std::error_code ec;
        fs::copy(extension, installed / extension.filename(), fs::copy_options::recursive, ec);
        if (ec) {
            error_ = "cannot copy the extension " + extension.string() + ": " + ec.message();
            return;
        }
    }
    const auto portals = scratch_ / "portals";
    copy_gnome_portals(portals);
    std::ofstream(scratch_ / "system-bus.conf") << bus_config("system", runtime_dir_ / "system_bus");
    std::ofstream(scratch_ / "session-bus.conf") << bus_config("session", runtime_dir_ / "bus");
    const auto prefix = unprivileged(scratch_);
    if (!prefix) {
        error_ = "GNOME Shell is not run as root: " + prefix.error();
        return;
    }
    const std::string system_bus = "unix:path=" + (runtime_dir_ / "system_bus").string();
    const auto desktop_env = with_scratch_folders({
        "XDG_CURRENT_DESKTOP=GNOME",
        "XDG_SESSION_DESKTOP=gnome",
        "XDG_SESSION_TYPE=wayland",
        "XDG_DESKTOP_PORTAL_DIR=" + portals.string(),
        "DBUS_SYSTEM_BUS_ADDRESS=" + system_bus,
        "DISPLAY=",
        "WAYLAND_DISPLAY=",
        "DBUS_SESSION_BUS_ADDRESS=",
        "NO_AT_BRIDGE=1",
    });
    std::vector<std::string> system_argv = {"setsid"};
    system_argv.insert(system_argv.end(), prefix->begin(), prefix->end());
    system_argv.insert(system_argv.end(),
                       {"dbus-daemon", "--config-file=" + (scratch_ / "system-bus.conf").string(), "--nofork",
                        "--nopidfile", "--print-address=1"});
    system_bus_ = std::make_unique<Process>(Options{.argv = system_argv,
                                                    .env = desktop_env,
                                                    .pipe_stdout = true,
                                                    .stderr_file = scratch_ / "system-bus.log"});
    if (!system_bus_->started() || !system_bus_->read_line(30s)) {
        error_ = "the private system bus did not start: " + read_text(scratch_ / "system-bus.log");
        return;
    }
    start_bus(desktop_env, *prefix, "--config-file=" + (scratch_ / "session-bus.conf").string());
    if (!ready()) {
        return;
    }
    auto shell_env = desktop_env;
    shell_env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_address_);
    std::vector<std::string> argv = {"setsid"};
    argv.insert(argv.end(), prefix->begin(), prefix->end());
    argv.insert(argv.end(), {"gnome-shell", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
                             "1280x800", "--unsafe-mode"});
    shell_ = std::make_unique<Process>(Options{.argv = argv, .env = shell_env, .stderr_file = log_path_});
    if (!shell_->started()) {
        error_ = shell_->error();
        return;
    }
    // It starts in the overview, which holds the keyboard.
    const bool up = eventually(
        [&] {
            if (!still_running(*shell_)) {
                return true;
            }
            return eval("Main.layoutManager._startingUp") == "false";
        },
        90s);
    if (!still_running(*shell_)) {
        fail("gnome-shell ended during its start");
        return;
    }
    if (!up) {
        fail("gnome-shell did not finish its start within 90 s");
        return;
    }
    wayland_display_ = wayland_socket_in(runtime_dir_);
    // Without input devices the seat has no keyboard, and no window gets the keyboard focus: one
    // virtual keyboard stays for the desktop's life, as a real one does (press() types with it).
    eval("global._testKeyboard = Clutter.get_default_backend().get_default_seat()"
         ".create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE); true");
    eval("Main.overview.hide()");
    if (wayland_display_.empty() || !eventually([&] { return eval("Main.overview.visible") == "false"; })) {
        fail("gnome-shell has no socket or stays in the overview");
    }
}

HeadlessGnome::~HeadlessGnome() {
    stop_group(shell_);
    stop_bus();
    stop_group(system_bus_);
}

std::vector<std::string> HeadlessGnome::client_env() const {
    auto env = HeadlessCompositor::client_env();
    env.push_back("XDG_CURRENT_DESKTOP=GNOME");
    env.push_back("XDG_SESSION_DESKTOP=gnome");
    return env;
}

std::optional<std::string> HeadlessGnome::eval(const std::string& expression) const {
    const auto reply = dbus_send({"--reply-timeout=10000", "--dest=org.gnome.Shell", "/org/gnome/Shell",
                                  "org.gnome.Shell.Eval", "string:" + std::string(eval_scope) + expression});
    if (reply.find("boolean true") == std::string::npos) {
        return std::nullopt;
    }
    return last_string_of(reply);
}

bool HeadlessGnome::set_extension_enabled(const std::string& uuid, bool enabled) const {
    const auto reply = dbus_send(
        {"--dest=org.gnome.Shell.Extensions", "/org/gnome/Shell/Extensions",
         std::string("org.gnome.Shell.Extensions.") + (enabled ? "EnableExtension" : "DisableExtension"),
         "string:" + uuid});
    return reply.find("boolean true") != std::string::npos;
}

pid_t HeadlessGnome::shell_pid() const {
    const auto pid = eval("Number(new Gio.Credentials().get_unix_pid())");
    return pid ? static_cast<pid_t>(std::atoi(pid->c_str())) : -1;
}

bool HeadlessGnome::press(const std::vector<std::string>& keyvals) const {
    std::string names = "[";
    for (const auto& keyval : keyvals) {
        names += (names.size() > 1 ? ",'" : "'") + keyval + "'";
    }
    names += "]";
    // One virtual keyboard for the desktop's life, as a real one is.
    return eval("(() => { const names = " + names +
                "; if (!global._testKeyboard) global._testKeyboard = Clutter.get_default_backend()"
                ".get_default_seat().create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE); "
                "const k = global._testKeyboard; const codes = names.map(n => Clutter['KEY_' + n]); "
                "if (codes.some(c => c === undefined)) return false; "
                "for (const c of codes) k.notify_keyval(GLib.get_monotonic_time(), c, "
                "Clutter.KeyState.PRESSED); "
                "for (const c of codes.reverse()) k.notify_keyval(GLib.get_monotonic_time(), c, "
                "Clutter.KeyState.RELEASED); return true; })()") == "true";
}

std::string HeadlessCompositor::dbus_send(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"dbus-send", "--bus=" + bus_address_, "--print-reply"};
    argv.insert(argv.end(), args.begin(), args.end());
    return test_process::output_of(argv);
}

} // namespace brumeta::test_wayland
