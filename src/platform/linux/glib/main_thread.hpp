// The GTK main thread: identity, ordered posting, and waiting for answers from other threads.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <optional>

namespace brumeta::platform::linux_desktop {

// Records the calling thread as the main thread; called once by the shell before anything else.
void mark_main_thread();
bool on_main_thread();

// False once the event loop has ended (or was never entered): nothing posted will run any more.
bool main_loop_alive();
void set_main_loop_alive(bool alive);

// Queues `task` on the main loop behind everything posted before it, from any thread.
void post_to_main(std::function<void()> task);
// Runs `task` on the main loop once `delay` has passed, from any thread.
void post_to_main_after(std::chrono::milliseconds delay, std::function<void()> task);

// Runs `f` on the main thread and returns its result: directly when called there, otherwise
// posted and waited for. Gives nullopt when the loop ends before the task runs.
template <typename T>
std::optional<T> call_on_main(std::function<std::optional<T>()> f) {
    if (on_main_thread()) {
        return f();
    }
    if (!main_loop_alive()) {
        return std::nullopt;
    }
    auto done = std::make_shared<std::promise<std::optional<T>>>();
    auto answer = done->get_future();
    post_to_main([done, f = std::move(f)] { done->set_value(f()); });
    while (answer.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        if (!main_loop_alive()) {
            return std::nullopt;
        }
    }
    return answer.get();
}

// Runs `f` on the main thread: directly when called there, otherwise posted (not waited for).
void run_on_main(std::function<void()> f);

} // namespace brumeta::platform::linux_desktop
