// What the real app costs while it waits, with every module on, beside the programs it is
// measured against, and whether its memory grows with use.
// 1. The app shows and hides each panel once, then nothing is shown for `idle minutes` (10): its
//    memory 5 s after the last hide (what it weighs while the panels stay warm) and at the end,
//    CPU over the last 60 s. The app ends its web process two minutes before the end, as it does
//    for people after half an hour with nothing shown (the delay shortened for the benchmark).
// 2. Use: every panel shown and hidden `cycles` times (1000) and as many launcher queries typed;
//    the memory after the first 10 of each against the memory at the end.
// 3. The bare seven-view WebKitGTK program, then a bare GTK window, each idle for 60 s: memory
//    and CPU. One program at a time, so that no tree shares its libraries' pages with another
//    (PSS divides a shared page among the processes that map it).
// Usage: footprint_bench <brumeta> <fake_sni_watcher> <bare_gtk_window> <bare_seven_views>
//        [idle minutes] [cycles]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "panel_driver.hpp"
#include "real_app.hpp"

using namespace std::chrono_literals;
using namespace brumeta::bench;

namespace {

void print_memory(const char* what, const Memory& m) {
    std::printf("%-44s PSS %6.1f MiB  RSS %6.1f MiB  web processes %d\n", what, m.pss_mib, m.rss_mib,
                m.web_processes);
    for (const auto& [name, pss] : m.pss_by_process) {
        std::printf("    %-18s PSS %6.1f\n", name.c_str(), pss);
    }
    std::fflush(stdout);
}

bool maps_library(pid_t pid, const std::string& part) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Shows and hides every panel `times` times; false when one did not come or go.
bool cycle_panels(PanelDriver& driver, int times) {
    for (int i = 0; i < times; ++i) {
        for (const auto& panel : panels()) {
            if (!driver.open_settled(panel) || !driver.close(panel)) {
                std::fprintf(stderr, "panel %s did not show or hide (cycle %d)\n", panel.role.c_str(), i);
                return false;
            }
        }
    }
    return true;
}

// Types `count` one-letter queries into the launcher, each cleared again, slower than its search
// delay so that every one of them is searched.
bool launcher_queries(PanelDriver& driver, int count) {
    const auto& launcher = panels().front();
    if (!driver.open_settled(launcher)) {
        return false;
    }
    static const char* letters[] = {"a", "e", "i", "o", "u", "s", "t", "r", "n", "l"};
    for (int i = 0; i < count; ++i) {
        driver.screen().press({letters[i % 10]});
        std::this_thread::sleep_for(90ms);
        driver.screen().press({"BackSpace"});
        std::this_thread::sleep_for(20ms);
    }
    return driver.close(launcher);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(
            stderr,
            "usage: %s brumeta fake_sni_watcher bare_gtk_window bare_seven_views [idle minutes] [cycles]\n",
            argv[0]);
        return 2;
    }
    const std::string brumeta = argv[1];
    const int idle_minutes = argc > 5 ? std::atoi(argv[5]) : 10;
    const int cycles = argc > 6 ? std::atoi(argv[6]) : 1000;
    auto tray = start_tray_watcher(argv[2]);
    if (!tray) {
        return 1;
    }
    Proc& watcher = *tray;
    const auto config = config_with_modules(brumeta, watcher, all_module_ids());
    PanelDriver driver;
    if (!driver.ok()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }

    watcher.drain();
    auto app = std::make_unique<Proc>(
        std::vector<std::string>{brumeta},
        std::vector<std::string>{
            "XDG_CONFIG_HOME=" + config.string(), "XDG_CACHE_HOME=" + (config / "cache").string(),
            "BRUMETA_TEST_RELEASE_AFTER_MS=" + std::to_string(std::max(1, idle_minutes - 2) * 60000)});
    watcher.line("registered");
    std::this_thread::sleep_for(3s);
    if (!cycle_panels(driver, 1)) {
        return 1;
    }
    std::this_thread::sleep_for(5s);
    std::printf("## Idle, every module on, all panels shown once and hidden (%d min)\n", idle_minutes);
    print_memory("brumeta, 5 s after the last hide", memory_of(app->pid()));
    std::this_thread::sleep_for(std::chrono::minutes(idle_minutes) - 5s - 60s);
    const auto percent = [](long long ns) { return static_cast<double>(ns) / 60e9 * 100.0; };
    const long long app_cpu = cpu_ns(app->pid());
    std::this_thread::sleep_for(60s);
    const double app_percent = percent(cpu_ns(app->pid()) - app_cpu);
    const Memory idle = memory_of(app->pid());
    print_memory("brumeta, end of the idle time", idle);
    std::printf("the app's process maps the GL driver (libEGL_mesa / libGLX_mesa / libLLVM): %s / %s / %s\n",
                maps_library(app->pid(), "libEGL_mesa") ? "yes" : "no",
                maps_library(app->pid(), "libGLX_mesa") ? "yes" : "no",
                maps_library(app->pid(), "libLLVM") ? "yes" : "no");
    std::printf("CPU over the last 60 s: %.3f %% of one core\n\n", app_percent);
    std::fflush(stdout);

    std::printf("## Use: every panel shown and hidden, launcher queries\n");
    if (!cycle_panels(driver, 10) || !launcher_queries(driver, 10)) {
        return 1;
    }
    std::this_thread::sleep_for(5s);
    const Memory early = memory_of(app->pid());
    print_memory("after 10 cycles and 10 queries", early);
    const auto t0 = now_ns();
    // In steps, to see whether any growth goes on or levels off.
    const int step = std::max(10, (cycles - 10) / 5);
    const auto in_steps = [&](const char* what, bool (*work)(PanelDriver&, int)) {
        for (int done = 10; done < cycles;) {
            const int n = std::min(step, cycles - done);
            if (!work(driver, n)) {
                return false;
            }
            done += n;
            const Memory m = memory_of(app->pid());
            const auto pss_of = [&m](const char* name) {
                auto it = m.pss_by_process.find(name);
                return it != m.pss_by_process.end() ? it->second : 0.0;
            };
            std::printf("    after %4d %s: PSS %.1f (web process %.1f, brumeta %.1f)\n", done, what,
                        m.pss_mib, pss_of("WebKitWebProces"), pss_of("brumeta"));
            std::fflush(stdout);
        }
        return true;
    };
    if (!in_steps("cycles", cycle_panels) || !in_steps("queries", launcher_queries)) {
        return 1;
    }
    std::this_thread::sleep_for(5s);
    const Memory late = memory_of(app->pid());
    std::printf("(%d cycles and queries more took %.0f s)\n", cycles - 10,
                static_cast<double>(now_ns() - t0) / 1e9);
    print_memory(("after " + std::to_string(cycles) + " cycles and queries").c_str(), late);
    std::printf("PSS after %d / after 10: %.3f (RSS %.3f)\n\n", cycles, late.pss_mib / early.pss_mib,
                late.rss_mib / early.rss_mib);
    std::fflush(stdout);
    app.reset(); // the app ends before the bare programs start

    std::printf("## The bare programs, one at a time, 60 s idle each\n");
    Memory views;
    {
        Proc bare({argv[4]});
        bare.line("ready");
        const long long before = cpu_ns(bare.pid());
        std::this_thread::sleep_for(60s);
        std::printf("CPU over 60 s: %.3f %% of one core\n", percent(cpu_ns(bare.pid()) - before));
        views = memory_of(bare.pid());
        print_memory("bare seven-view WebKitGTK", views);
    }
    {
        Proc bare({argv[3]});
        bare.line("mapped");
        std::this_thread::sleep_for(60s);
        print_memory("bare GTK window", memory_of(bare.pid()));
    }
    std::printf("PSS brumeta after the idle time / bare seven views: %.3f\n", idle.pss_mib / views.pss_mib);
    return 0;
}
