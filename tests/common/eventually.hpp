// Waiting for a fact, the one way every suite waits: look again every few milliseconds until it
// holds or the time-out passes.
#pragma once

#include <chrono>
#include <functional>

namespace brumeta::test_common {

// Whether `fact` held within `timeout`; true as soon as it does.
bool eventually(const std::function<bool()>& fact,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace brumeta::test_common
