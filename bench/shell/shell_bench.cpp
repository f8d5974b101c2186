// Start-up time, idle memory and idle CPU of the brumeta shell beside bare GTK/WebKitGTK
// programs, on whatever X display and session bus it runs in (bench/shell/run gives it a
// private one). Usage: shell_bench <brumeta> <first_command_host> <bare_gtk_window>
// <bare_seven_views> <fake_sni_watcher> [timing runs]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "real_app.hpp"

using namespace std::chrono_literals;
using namespace brumeta::bench;

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr,
                     "usage: %s brumeta first_command_host bare_gtk_window bare_seven_views watcher [runs]\n",
                     argv[0]);
        return 2;
    }
    const std::string brumeta = argv[1], host = argv[2], bare_window = argv[3], bare_views = argv[4];
    const int runs = argc > 6 ? std::atoi(argv[6]) : 5;
    auto tray = start_tray_watcher(argv[5]);
    if (!tray) {
        return 1;
    }
    Proc& watcher = *tray;

    // Start-up, interleaved so drift on a shared machine hits every variant alike. The app
    // starts as it usually does, with its database already there (one start made it).
    const auto config = fresh_config();
    create_database(brumeta, config, watcher);
    std::vector<double> window_ms, tray_ms, setup_ms, command_ms;
    for (int r = 0; r < runs; ++r) {
        {
            const auto t0 = now_ns();
            Proc bare({bare_window});
            if (bare.line("mapped")) {
                window_ms.push_back(static_cast<double>(now_ns() - t0) / 1e6);
            }
        }
        {
            watcher.drain();
            const auto t0 = now_ns();
            Proc app({brumeta}, {"XDG_CONFIG_HOME=" + config.string()});
            if (watcher.line("registered")) {
                tray_ms.push_back(static_cast<double>(now_ns() - t0) / 1e6);
            }
        }
        {
            const auto t0 = now_ns();
            Proc app({host, std::to_string(t0)}, {"XDG_CONFIG_HOME=" + config.string()});
            if (auto setup = app.line("setup")) {
                setup_ms.push_back(std::atof(setup->c_str() + 6));
            }
            if (auto first = app.line("first-command")) {
                command_ms.push_back(std::atof(first->c_str() + 14));
            }
        }
    }
    std::printf("## Start-up, ms from spawn (median [min–max] of %d)\n", runs);
    std::printf("bare GTK window mapped          %s\n", range(window_ms).c_str());
    std::printf("brumeta tray registered         %s\n", range(tray_ms).c_str());
    std::printf("brumeta setup done              %s\n", range(setup_ms).c_str());
    std::printf("brumeta first command answered  %s  (settings shown right after setup)\n",
                range(command_ms).c_str());
    std::printf("tray / bare window              %.2f\n\n", median(tray_ms) / median(window_ms));
    std::fflush(stdout);

    // Idle memory after 5 s with every window hidden.
    std::vector<double> app_pss, app_rss, bare_pss, bare_rss;
    Memory last_app, last_bare;
    for (int r = 0; r < 3; ++r) {
        {
            watcher.drain();
            Proc app({brumeta}, {"XDG_CONFIG_HOME=" + config.string()});
            watcher.line("registered");
            std::this_thread::sleep_for(5s);
            last_app = memory_of(app.pid());
            app_pss.push_back(last_app.pss_mib);
            app_rss.push_back(last_app.rss_mib);
        }
        {
            Proc bare({bare_views});
            bare.line("ready");
            std::this_thread::sleep_for(5s);
            last_bare = memory_of(bare.pid());
            bare_pss.push_back(last_bare.pss_mib);
            bare_rss.push_back(last_bare.rss_mib);
        }
    }
    std::printf("## Idle memory after 5 s, all windows hidden, MiB (median [min–max] of 3)\n");
    std::printf("brumeta + WebKit processes      PSS %s  RSS %s  web processes %d\n", range(app_pss).c_str(),
                range(app_rss).c_str(), last_app.web_processes);
    std::printf("bare seven-view WebKitGTK       PSS %s  RSS %s  web processes %d\n", range(bare_pss).c_str(),
                range(bare_rss).c_str(), last_bare.web_processes);
    std::printf("PSS brumeta / bare              %.3f\n", median(app_pss) / median(bare_pss));
    for (const auto& [name, pss] : last_app.pss_by_process) {
        std::printf("  brumeta tree: %-18s PSS %.1f\n", name.c_str(), pss);
    }
    for (const auto& [name, pss] : last_bare.pss_by_process) {
        std::printf("  bare tree:    %-18s PSS %.1f\n", name.c_str(), pss);
    }
    std::printf("\n");
    std::fflush(stdout);

    // Idle CPU over 60 s with all nine modules on.
    set_modules(config, all_module_ids(), true);
    Proc app({brumeta}, {"XDG_CONFIG_HOME=" + config.string()});
    watcher.line("registered");
    std::this_thread::sleep_for(5s);
    const long long before = cpu_ns(app.pid());
    std::this_thread::sleep_for(60s);
    const double seconds = static_cast<double>(cpu_ns(app.pid()) - before) / 1e9;
    std::printf("## Idle CPU over 60 s, all modules on\n");
    std::printf("brumeta + WebKit processes      %.2f s of CPU = %.2f %% of one core\n", seconds,
                seconds / 60.0 * 100.0);
    return 0;
}
