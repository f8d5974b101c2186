// Hotkey press → panel painted with its input focused, on the real app under X11. The press is
// synthesised with XTest; "painted" is when the panel is mapped, has the input focus, and the
// screen's pixels inside it match the panel as it looks once settled (captured beforehand in a
// calibration run), within a small tolerance for the blinking caret. Cold is each panel's first
// show after the app started; warm is a show of a panel shown a moment before; released is a
// show after the app ended its web process for being idle (the delay shortened to one second);
// later is a show of each panel some minutes after the last one, with the app's own release
// delay (what a person meets who opens the clipboard history every ten minutes).
// Usage: panel_show_bench <brumeta> <fake_sni_watcher> <bare_gtk_window> [cold runs] [warm shows]
//        [released shows] [minutes before the later shows, 0: none]
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "panel_driver.hpp"
#include "real_app.hpp"

using namespace std::chrono_literals;
using namespace brumeta::bench;

namespace {

struct Show {
    double focused_ms = -1; // mapped with the input focus
    double painted_ms = -1; // and its pixels settled
};

class Bench {
  public:
    // Shows the panel once, settles, and keeps its picture.
    bool calibrate(const Panel& panel) {
        if (!driver_.open_settled(panel)) {
            return false;
        }
        std::this_thread::sleep_for(1500ms);
        settled_[panel.role] =
            driver_.screen().capture(driver_.inspector().geometry(*driver_.inspector().by_role(panel.role)));
        return driver_.close(panel);
    }

    Show measure(const Panel& panel) {
        Show s;
        const auto& settled = settled_.at(panel.role);
        const long long t0 = now_ns();
        driver_.screen().press(panel.keys);
        wait_for(
            [&] {
                if (s.focused_ms < 0) {
                    if (!driver_.shown(panel.role)) {
                        return false;
                    }
                    s.focused_ms = static_cast<double>(now_ns() - t0) / 1e6;
                }
                if (same_picture(settled, driver_.screen().capture(settled.at))) {
                    s.painted_ms = static_cast<double>(now_ns() - t0) / 1e6;
                    return true;
                }
                return false;
            },
            5s);
        if (s.painted_ms < 0 && unmatched_pictures_.insert(panel.role).second) {
            // What the screen showed instead, once per panel, for whoever reads the figures.
            std::system(("import -window root bench-unmatched-" + panel.role + ".png").c_str());
        }
        return s;
    }

    bool close(const Panel& panel) { return driver_.close(panel); }
    bool screen_ok() const { return driver_.ok(); }

  private:
    PanelDriver driver_;
    std::map<std::string, Picture> settled_;
    std::set<std::string> unmatched_pictures_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s brumeta fake_sni_watcher bare_gtk_window [cold runs] [warm shows]\n",
                     argv[0]);
        return 2;
    }
    const std::string brumeta = argv[1];
    const int cold_runs = argc > 4 ? std::atoi(argv[4]) : 5;
    const int warm_shows = argc > 5 ? std::atoi(argv[5]) : 20;
    const int released_shows = argc > 6 ? std::atoi(argv[6]) : 20;
    const int later_minutes = argc > 7 ? std::atoi(argv[7]) : 10;
    auto tray = start_tray_watcher(argv[2]);
    if (!tray) {
        return 1;
    }
    Proc& watcher = *tray;
    const auto config = config_with_modules(brumeta, watcher, all_module_ids());
    const std::vector<std::string> env{"XDG_CONFIG_HOME=" + config.string()};
    Bench bench;
    if (!bench.screen_ok()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }

    {
        watcher.drain();
        Proc app({brumeta}, env);
        watcher.line("registered");
        for (const auto& panel : panels()) {
            if (!bench.calibrate(panel)) {
                std::fprintf(stderr, "panel %s never showed\n", panel.role.c_str());
                return 1;
            }
        }
    }

    std::map<std::string, std::vector<double>> cold_focused, cold_painted, warm_focused, warm_painted;
    std::vector<double> bare_mapped;
    int unmatched = 0;
    for (int r = 0; r < cold_runs; ++r) {
        {
            const auto t0 = now_ns();
            Proc bare({argv[3]});
            if (bare.line("mapped")) {
                bare_mapped.push_back(static_cast<double>(now_ns() - t0) / 1e6);
            }
        }
        watcher.drain();
        Proc app({brumeta}, env);
        watcher.line("registered");
        std::this_thread::sleep_for(3s); // modules synchronised, start-up work done
        // Each run starts with another panel, so none is always first.
        for (std::size_t k = 0; k < panels().size(); ++k) {
            const auto& panel = panels()[(k + static_cast<std::size_t>(r)) % panels().size()];
            const Show s = bench.measure(panel);
            if (s.painted_ms < 0) {
                ++unmatched;
            } else {
                cold_focused[panel.role].push_back(s.focused_ms);
                cold_painted[panel.role].push_back(s.painted_ms);
            }
            std::this_thread::sleep_for(300ms);
            bench.close(panel);
            std::this_thread::sleep_for(300ms);
        }
        if (r + 1 < cold_runs) {
            continue;
        }
        for (int i = 0; i < warm_shows; ++i) {
            for (const auto& panel : panels()) {
                const Show s = bench.measure(panel);
                if (s.painted_ms < 0) {
                    ++unmatched;
                } else {
                    warm_focused[panel.role].push_back(s.focused_ms);
                    warm_painted[panel.role].push_back(s.painted_ms);
                }
                std::this_thread::sleep_for(200ms);
                bench.close(panel);
                std::this_thread::sleep_for(200ms);
            }
        }
    }

    // After the idle release: each show starts a new web process.
    std::vector<double> released_focused, released_painted;
    std::map<std::string, std::vector<double>> released_by_panel;
    int never_released = 0;
    {
        auto released_env = env;
        released_env.push_back("BRUMETA_TEST_RELEASE_AFTER_MS=1000");
        watcher.drain();
        Proc app({brumeta}, released_env);
        watcher.line("registered");
        std::this_thread::sleep_for(3s);
        for (int i = 0; i < released_shows; ++i) {
            const auto& panel = panels()[static_cast<std::size_t>(i) % panels().size()];
            if (!wait_for([&] { return web_processes(app.pid()) == 0; }, 30s)) {
                ++never_released;
            }
            // A person comes back minutes later, not in the moment the process ends.
            std::this_thread::sleep_for(2s);
            const Show s = bench.measure(panel);
            if (s.painted_ms < 0) {
                ++unmatched;
            } else {
                released_focused.push_back(s.focused_ms);
                released_painted.push_back(s.painted_ms);
                released_by_panel[panel.role].push_back(s.painted_ms);
            }
            std::this_thread::sleep_for(300ms);
            bench.close(panel);
        }
    }

    // Minutes after the last show, with the release delay the app has for a person.
    std::vector<double> later_painted;
    int later_web_processes = -1;
    if (later_minutes > 0) {
        watcher.drain();
        Proc app({brumeta}, env);
        watcher.line("registered");
        std::this_thread::sleep_for(3s);
        for (const auto& panel : panels()) {
            bench.measure(panel);
            std::this_thread::sleep_for(300ms);
            bench.close(panel);
            std::this_thread::sleep_for(300ms);
        }
        std::this_thread::sleep_for(std::chrono::minutes(later_minutes));
        later_web_processes = web_processes(app.pid());
        for (const auto& panel : panels()) {
            const Show s = bench.measure(panel);
            if (s.painted_ms < 0) {
                ++unmatched;
            } else {
                later_painted.push_back(s.painted_ms);
            }
            std::this_thread::sleep_for(300ms);
            bench.close(panel);
            std::this_thread::sleep_for(300ms);
        }
    }

    std::printf("## Hotkey press → panel shown with the focus / painted, ms, median [min–max]\n");
    std::printf("%-11s %-26s %-26s %-26s %-26s %-26s\n", "panel", "cold focused", "cold painted",
                "warm focused", "warm painted", "after release painted");
    std::vector<double> all_cold, all_warm;
    for (const auto& panel : panels()) {
        const auto& r = panel.role;
        std::printf("%-11s %-26s %-26s %-26s %-26s %-26s\n", r.c_str(), range(cold_focused[r]).c_str(),
                    range(cold_painted[r]).c_str(), range(warm_focused[r]).c_str(),
                    range(warm_painted[r]).c_str(), range(released_by_panel[r]).c_str());
        all_cold.insert(all_cold.end(), cold_painted[r].begin(), cold_painted[r].end());
        all_warm.insert(all_warm.end(), warm_painted[r].begin(), warm_painted[r].end());
    }
    std::printf("all panels: cold painted %s, warm painted %s\n", range(all_cold).c_str(),
                range(all_warm).c_str());
    std::printf("after the idle release (%zu shows): focused %s, painted %s, p90 %.1f\n",
                released_painted.size(), range(released_focused).c_str(), range(released_painted).c_str(),
                released_painted.empty() ? 0.0 : percentile(released_painted, 0.9));
    if (later_minutes > 0) {
        std::printf("%d minutes after the last show (web processes then: %d): painted %s, p90 %.1f\n",
                    later_minutes, later_web_processes, range(later_painted).c_str(),
                    later_painted.empty() ? 0.0 : percentile(later_painted, 0.9));
    }
    std::printf("shows that never matched the settled picture: %d; web process never ended: %d\n", unmatched,
                never_released);
    std::printf("bare GTK window, spawn → mapped: %s\n", range(bare_mapped).c_str());
    return 0;
}
