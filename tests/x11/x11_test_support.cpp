#include "x11_test_support.hpp"

#include <thread>

namespace brumeta::x11_test {

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void press_keys(const std::string& combo) {
    run({"xdotool", "key", combo});
}

// Whatever the program prints after its ready line stays in the pipe, which these small
// helpers never fill.
Child::Child(const std::vector<std::string>& argv, const std::string& ready_line)
    : process_({.argv = argv, .pipe_stdout = true}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready_ && process_.started()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        auto line = process_.read_line(left);
        if (!line) {
            break;
        }
        ready_ = *line == ready_line;
    }
}

} // namespace brumeta::x11_test
