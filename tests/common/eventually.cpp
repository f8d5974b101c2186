#include "eventually.hpp"

#include <thread>

namespace brumeta::test_common {

bool eventually(const std::function<bool()>& fact, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (fact()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace brumeta::test_common
