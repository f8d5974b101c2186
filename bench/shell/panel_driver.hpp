// Driving the real app's panels from outside, as a person at the keyboard would: the panels and
// their hotkeys, presses synthesised with XTest, and the screen's pixels read back, for the
// benchmarks that show panels under X11.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>

#include "real_app.hpp"
#include "x11_inspect.hpp"

namespace brumeta::bench {

struct Panel {
    std::string role;
    std::vector<const char*> keys; // keysym names: modifiers first, the key last
};

// The six panels with the hotkeys they have out of the box.
const std::vector<Panel>& panels();

struct Picture {
    x11_test::Geometry at;
    std::vector<unsigned long> pixels;
};

// Whether `now` shows the same thing as `settled`: same place, and at most 0.5 % of the pixels
// differ (the caret blinks).
bool same_picture(const Picture& settled, const Picture& now);

class Screen {
  public:
    Screen();
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool ok() const { return display_ != nullptr; }
    // Presses and releases a combination of keysym names, modifiers first.
    void press(const std::vector<const char*>& keys);
    // What the screen shows inside `at` (there is no compositor: the root holds the frame).
    Picture capture(const x11_test::Geometry& at);

  private:
    Display* display_;
};

// Checks every millisecond for the first 100 ms, every 5 ms after that: a slow show (one that
// starts a web process) is timed to within 5 ms, and the looking does not take the CPU and the
// X server away from what it times.
template <typename Condition>
bool wait_for(Condition condition, std::chrono::milliseconds timeout) {
    const auto start = now_ns();
    const auto end = start + timeout.count() * 1'000'000LL;
    while (now_ns() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(now_ns() - start < 100'000'000LL ? 1 : 5));
    }
    return false;
}

// Panels shown and hidden with their hotkeys, looked at as another X client.
class PanelDriver {
  public:
    bool ok() const { return screen_.ok(); }
    Screen& screen() { return screen_; }
    x11_test::Inspector& inspector() { return x_; }

    // Mapped with the input focus.
    bool shown(const std::string& role);
    bool hidden(const std::string& role);
    // Presses until the panel shows: the tray can answer before the hotkeys are registered.
    bool open_settled(const Panel& panel);
    // Presses the hotkey again and waits until the panel is gone.
    bool close(const Panel& panel);

  private:
    Screen screen_;
    x11_test::Inspector x_;
};

} // namespace brumeta::bench
