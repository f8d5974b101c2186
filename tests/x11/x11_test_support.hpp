// Small helpers shared by the X11 integration tests.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eventually.hpp"
#include "process.hpp"

namespace brumeta::x11_test {

using test_process::output_of;
using test_process::run;

using test_common::eventually;

// Presses a key combination in xdotool's notation ("ctrl+alt+v").
void press_keys(const std::string& combo);

// Drags with the first mouse button from one point of the screen to another as a hand would:
// the pointer comes from elsewhere, presses, then moves in steps with pauses, so a GTK drag
// source starts its drag past the threshold and the target sees positions before the drop.
void drag_pointer(int from_x, int from_y, int to_x, int to_y);

// A helper program started for a test and stopped (SIGTERM) when this object goes away.
class Child {
  public:
    // Starts `argv` and waits until it prints a line equal to `ready_line` (up to 10 s).
    Child(const std::vector<std::string>& argv, const std::string& ready_line);
    bool ready() const { return ready_; }
    // The next line it prints that starts with `prefix`, within `timeout`.
    std::optional<std::string> line_starting(std::string_view prefix, std::chrono::milliseconds timeout) {
        return process_.read_line_starting(prefix, timeout);
    }

  private:
    test_process::Process process_;
    bool ready_ = false;
};

} // namespace brumeta::x11_test
