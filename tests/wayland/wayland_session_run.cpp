// Runs a program as a client of a private headless Wayland desktop, the way x11-session does
// for X11: `wayland-session-run sway|kwin|gnome PROGRAM [ARGS...]` starts the desktop, runs the
// program with the desktop's client environment (no DISPLAY), stops the desktop and exits with
// the program's status. For test programs whose process must be a native Wayland client from
// its start (the shell reads the session once).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "headless_compositor.hpp"

int main(int argc, char** argv) {
    using namespace brumeta;
    const std::string which = argc >= 3 ? argv[1] : "";
    if (which != "sway" && which != "kwin" && which != "gnome") {
        std::fputs("usage: wayland-session-run sway|kwin|gnome PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    auto desktop = test_wayland::start_headless(which);
    if (!desktop->ready()) {
        std::fprintf(stderr, "wayland-session-run: %s\n", desktop->error().c_str());
        return 1;
    }
    auto env = desktop->client_env();
    env.push_back("BRUMETA_TEST_DESKTOP=" + std::string(argv[1]));
    test_process::Process program({.argv = std::vector<std::string>(argv + 2, argv + argc), .env = env});
    if (!program.started()) {
        std::fprintf(stderr, "wayland-session-run: %s\n", program.error().c_str());
        return 1;
    }
    return program.wait(std::chrono::hours(1)).value_or(1);
}
