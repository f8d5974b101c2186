// Waits for a fact while this thread runs the default main context, where the portal's answers
// and signals arrive in the tests that drive a portal backend directly.
#pragma once

#include <chrono>
#include <functional>

#include <glib.h>

#include "headless_compositor.hpp"

namespace brumeta::test_wayland {

inline bool pumped_until(const std::function<bool()>& fact,
                         std::chrono::seconds timeout = std::chrono::seconds(60)) {
    return eventually(
        [&] {
            while (g_main_context_iteration(nullptr, FALSE) != FALSE) {
            }
            return fact();
        },
        timeout);
}

} // namespace brumeta::test_wayland
