#include "x11_test_support.hpp"

#include <thread>

namespace brumeta::x11_test {

void press_keys(const std::string& combo) {
    run({"xdotool", "key", combo});
}

void drag_pointer(int from_x, int from_y, int to_x, int to_y) {
    run({"xdotool", "mousemove", "1200", "700"});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // One xdotool run for the whole gesture, so no other client's work splits it.
    std::vector<std::string> gesture{"xdotool",
                                     "mousemove",
                                     "--sync",
                                     std::to_string(from_x),
                                     std::to_string(from_y),
                                     "sleep",
                                     "0.2",
                                     "mousedown",
                                     "1",
                                     "sleep",
                                     "0.1"};
    for (int step = 1; step <= 10; ++step) {
        for (const auto& part :
             {std::string("mousemove"), std::to_string(from_x + (to_x - from_x) * step / 10),
              std::to_string(from_y + (to_y - from_y) * step / 10), std::string("sleep"),
              std::string("0.05")}) {
            gesture.push_back(part);
        }
    }
    gesture.insert(gesture.end(), {"sleep", "0.1", "mouseup", "1"});
    run(gesture);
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
