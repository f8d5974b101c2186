// What brumeta's GNOME Shell extension adds to gnome-shell's resident memory. Two headless GNOME
// Shells run side by side with the extension installed: in one it stays off, in the other it is
// enabled and used (clipboard history, grabbed keys, the top bar's icon, panels placed). The
// real app runs on both, with the same native GTK window, the same copies and the same panel
// shown and hidden; each shell's resident size (VmRSS) is sampled after every round. The figure
// is the median of the differences, less the difference before the extension was enabled.
//
//   build/bench/gnome/extension_memory_bench
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "wayland_app_fixture.hpp"

namespace {

using namespace brumeta;
using namespace std::chrono_literals;

long rss_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// A copy made in the shell's clipboard, as an application's would be.
void copy(const test_wayland::HeadlessGnome& gnome, int n) {
    gnome.eval("St.Clipboard.get_default().set_text(St.ClipboardType.CLIPBOARD, 'copia numero " +
               std::to_string(n) + "')");
}

double mib(long kib) {
    return static_cast<double>(kib) / 1024.0;
}

double median(std::vector<long> values) {
    std::ranges::sort(values);
    return values.empty() ? 0.0 : static_cast<double>(values[values.size() / 2]);
}

} // namespace

int main() {
    test_wayland::HeadlessGnome plain({BRUMETA_GNOME_EXTENSION});
    test_wayland::HeadlessGnome lent({BRUMETA_GNOME_EXTENSION});
    if (!plain.ready() || !lent.ready()) {
        std::fprintf(stderr, "GNOME Shell did not start: %s %s\n", plain.error().c_str(),
                     lent.error().c_str());
        return 1;
    }
    const pid_t plain_pid = plain.shell_pid();
    const pid_t lent_pid = lent.shell_pid();
    std::this_thread::sleep_for(3s);
    const long plain_before = rss_kib(plain_pid);
    const long lent_before = rss_kib(lent_pid);

    if (!lent.set_extension_enabled(BRUMETA_GNOME_EXTENSION_UUID, true)) {
        std::fprintf(stderr, "the extension was not enabled\n");
        return 1;
    }
    // The same app in both: in the plain shell it shows its icon through a stand-in tray watcher
    // and its panels as ordinary windows, so both shells composite the same windows.
    const std::vector<std::string> modules{"clipboard_manager", "launcher", "window_manager",
                                           "pomodoro_timer"};
    wayland_e2e::WaylandApp fixture(lent, wayland_e2e::TrayHost::gnome_top_bar);
    fixture.setup();
    auto app = fixture.start_with_modules(modules);
    wayland_e2e::WaylandApp plain_fixture(plain, wayland_e2e::TrayHost::status_notifier);
    plain_fixture.setup();
    auto plain_app = plain_fixture.start_with_modules(modules);
    if (!app || !plain_app) {
        std::fprintf(stderr, "brumeta did not start on GNOME Shell\n");
        return 1;
    }
    const auto window_env = [](const test_wayland::HeadlessGnome& g) { return g.client_env(); };
    std::vector<std::unique_ptr<test_process::Process>> windows;
    for (const auto* g : {&plain, &lent}) {
        windows.push_back(std::make_unique<test_process::Process>(test_process::Options{
            .argv = {"/usr/bin/python3", BRUMETA_TEXT_WINDOW, "finestra-di-prova", "finestra di prova"},
            .env = window_env(*g),
            .pipe_stdout = true}));
        (void)windows.back()->read_line_starting("ready", 30s);
    }

    std::vector<long> differences;
    std::printf("step      plain shell  with extension + app   (VmRSS, MiB)\n");
    std::printf("start     %10.1f  %10.1f\n", mib(plain_before), mib(lent_before));
    for (int round = 1; round <= 7; ++round) {
        for (int n = 0; n < 20; ++n) {
            copy(plain, round * 100 + n);
            copy(lent, round * 100 + n);
            std::this_thread::sleep_for(50ms);
        }
        (void)fixture.toggle("launcher");
        (void)plain_fixture.toggle("launcher");
        std::this_thread::sleep_for(1s);
        (void)fixture.toggle("launcher");
        (void)plain_fixture.toggle("launcher");
        std::this_thread::sleep_for(2s);
        const long p = rss_kib(plain_pid);
        const long l = rss_kib(lent_pid);
        differences.push_back(l - p);
        std::printf("round %d   %10.1f  %10.1f\n", round, mib(p), mib(l));
    }
    const double started_apart = static_cast<double>(lent_before - plain_before);
    std::printf("difference before the extension: %.2f MiB\n", started_apart / 1024.0);
    std::printf(
        "added by the extension in use (median of the rounds, less the start's difference): %.2f MiB\n",
        (median(differences) - started_apart) / 1024.0);
    fixture.quit_from_tray(*app);
    plain_fixture.quit_from_tray(*plain_app);
    return 0;
}
