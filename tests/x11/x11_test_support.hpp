// Small helpers shared by the X11 integration tests.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace brumeta::x11_test {

// Runs a program (no shell) and returns its exit status; output goes to the test log.
int run(const std::vector<std::string>& argv);

// Runs a program and returns what it printed on standard output.
std::string output_of(const std::vector<std::string>& argv);

// Polls `condition` until it holds or `timeout` passes; returns its last value.
bool eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// Presses a key combination in xdotool's notation ("ctrl+alt+v").
void press_keys(const std::string& combo);

} // namespace brumeta::x11_test

namespace brumeta::x11_test {

// A helper program started for a test and stopped (SIGTERM) when this object goes away.
class Child {
  public:
    // Starts `argv` and waits until it prints a line equal to `ready_line` (up to 10 s).
    Child(const std::vector<std::string>& argv, const std::string& ready_line);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    bool ready() const { return ready_; }

  private:
    int pid_ = -1;
    bool ready_ = false;
};

} // namespace brumeta::x11_test
