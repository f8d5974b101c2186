// Hotkey press → panel painted with its input focused, on the real app under X11. The press is
// synthesised with XTest; "painted" is when the panel is mapped, has the input focus, and the
// screen's pixels inside it match the panel as it looks once settled (captured beforehand in a
// calibration run), within a small tolerance for the blinking caret. Cold is each panel's first
// show after the app started; warm is a show of a panel shown a moment before.
// Usage: panel_show_bench <brumeta> <fake_sni_watcher> <bare_gtk_window> [cold runs] [warm shows]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "real_app.hpp"
#include "x11_inspect.hpp"

using namespace std::chrono_literals;
using namespace brumeta::bench;

namespace {

struct Panel {
    std::string role;
    std::vector<const char*> keys; // keysym names: modifiers first, the key last
};

const std::vector<Panel> panels{
    {"launcher", {"Super_L", "space"}},          {"clipboard", {"Control_L", "Alt_L", "v"}},
    {"emoji", {"Control_L", "Alt_L", "e"}},      {"quick_task", {"Control_L", "Alt_L", "t"}},
    {"scratchpad", {"Control_L", "Alt_L", "h"}}, {"shelf", {"Control_L", "Alt_L", "s"}},
};

struct Picture {
    brumeta::x11_test::Geometry at;
    std::vector<unsigned long> pixels;
};

class Screen {
  public:
    Screen() : display_(XOpenDisplay(nullptr)) {}
    ~Screen() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool ok() const { return display_ != nullptr; }

    void press(const Panel& panel) {
        for (const char* name : panel.keys) {
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(name)), True, 0);
        }
        for (auto it = panel.keys.rbegin(); it != panel.keys.rend(); ++it) {
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(*it)), False, 0);
        }
        XSync(display_, False);
    }

    // What the screen shows inside `at` (there is no compositor: the root holds the frame).
    Picture capture(const brumeta::x11_test::Geometry& at) {
        Picture p{at, {}};
        XImage* image =
            XGetImage(display_, DefaultRootWindow(display_), at.x, at.y, static_cast<unsigned>(at.width),
                      static_cast<unsigned>(at.height), AllPlanes, ZPixmap);
        if (image == nullptr) {
            return p;
        }
        p.pixels.reserve(static_cast<std::size_t>(at.width) * static_cast<std::size_t>(at.height));
        for (int y = 0; y < at.height; ++y) {
            for (int x = 0; x < at.width; ++x) {
                p.pixels.push_back(XGetPixel(image, x, y));
            }
        }
        XDestroyImage(image);
        return p;
    }

  private:
    Display* display_;
};

// Whether `now` shows the same thing as `settled`: same place, and at most 0.5 % of the pixels
// differ (the caret blinks).
bool same_picture(const Picture& settled, const Picture& now) {
    if (settled.pixels.size() != now.pixels.size() || settled.at.x != now.at.x || settled.at.y != now.at.y) {
        return false;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < now.pixels.size(); ++i) {
        differing += settled.pixels[i] != now.pixels[i] ? 1 : 0;
    }
    return differing * 200 <= now.pixels.size();
}

struct Show {
    double focused_ms = -1; // mapped with the input focus
    double painted_ms = -1; // and its pixels settled
};

class Bench {
  public:
    Bench(std::string brumeta, std::filesystem::path config)
        : brumeta_(std::move(brumeta)), config_(std::move(config)) {}

    bool shown(const std::string& role) {
        auto w = x_.by_role(role);
        return w && x_.viewable(*w) && x_.active_window() == *w;
    }
    bool hidden(const std::string& role) {
        auto w = x_.by_role(role);
        return !w || !x_.viewable(*w);
    }

    template <typename Condition>
    static bool wait_for(Condition condition, std::chrono::milliseconds timeout) {
        const auto end = now_ns() + timeout.count() * 1'000'000LL;
        while (now_ns() < end) {
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // Presses until the panel shows: the tray can answer before the hotkeys are registered.
    bool open_settled(const Panel& panel) {
        for (int i = 0; i < 50 && !shown(panel.role); ++i) {
            if (hidden(panel.role)) {
                screen_.press(panel);
            }
            wait_for([&] { return shown(panel.role); }, 300ms);
        }
        return shown(panel.role);
    }

    bool close(const Panel& panel) {
        screen_.press(panel);
        return wait_for([&] { return hidden(panel.role); }, 5s);
    }

    // Shows the panel once, settles, and keeps its picture.
    bool calibrate(const Panel& panel) {
        if (!open_settled(panel)) {
            return false;
        }
        std::this_thread::sleep_for(1500ms);
        settled_[panel.role] = screen_.capture(x_.geometry(*x_.by_role(panel.role)));
        return close(panel);
    }

    Show measure(const Panel& panel) {
        Show s;
        const auto& settled = settled_.at(panel.role);
        const long long t0 = now_ns();
        screen_.press(panel);
        wait_for(
            [&] {
                if (s.focused_ms < 0) {
                    if (!shown(panel.role)) {
                        return false;
                    }
                    s.focused_ms = static_cast<double>(now_ns() - t0) / 1e6;
                }
                if (same_picture(settled, screen_.capture(settled.at))) {
                    s.painted_ms = static_cast<double>(now_ns() - t0) / 1e6;
                    return true;
                }
                return false;
            },
            5s);
        return s;
    }

    bool screen_ok() const { return screen_.ok(); }

  private:
    std::string brumeta_;
    std::filesystem::path config_;
    Screen screen_;
    brumeta::x11_test::Inspector x_;
    std::map<std::string, Picture> settled_;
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
    Proc watcher({argv[2]});
    if (!watcher.line("ready", 10s)) {
        std::fprintf(stderr, "no tray watcher\n");
        return 1;
    }
    const auto config = fresh_config();
    create_database(brumeta, config, watcher);
    set_modules(config, all_module_ids(), true);
    const std::vector<std::string> env{"XDG_CONFIG_HOME=" + config.string()};
    Bench bench(brumeta, config);
    if (!bench.screen_ok()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }

    {
        watcher.drain();
        Proc app({brumeta}, env);
        watcher.line("registered");
        for (const auto& panel : panels) {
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
        for (std::size_t k = 0; k < panels.size(); ++k) {
            const auto& panel = panels[(k + static_cast<std::size_t>(r)) % panels.size()];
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
            for (const auto& panel : panels) {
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

    std::printf("## Hotkey press → panel shown with the focus / painted, ms, median [min–max]\n");
    std::printf("%-11s %-26s %-26s %-26s %-26s\n", "panel", "cold focused", "cold painted", "warm focused",
                "warm painted");
    for (const auto& panel : panels) {
        const auto& r = panel.role;
        std::printf("%-11s %-26s %-26s %-26s %-26s\n", r.c_str(), range(cold_focused[r]).c_str(),
                    range(cold_painted[r]).c_str(), range(warm_focused[r]).c_str(),
                    range(warm_painted[r]).c_str());
    }
    std::printf("shows that never matched the settled picture: %d\n", unmatched);
    std::printf("bare GTK window, spawn → mapped: %s\n", range(bare_mapped).c_str());
    return 0;
}
