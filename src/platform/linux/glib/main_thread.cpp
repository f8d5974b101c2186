// Main-thread identity and posting through the default GLib main context.
#include <atomic>
#include <thread>

#include <glib.h>

#include "platform/linux/glib/main_thread.hpp"

namespace brumeta::platform::linux_desktop {
namespace {

std::atomic<std::thread::id> main_id{};
std::atomic<bool> loop_alive{false};

gboolean run_task(gpointer data) {
    auto* task = static_cast<std::function<void()>*>(data);
    (*task)();
    return G_SOURCE_REMOVE;
}

void free_task(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

} // namespace

void mark_main_thread() {
    main_id = std::this_thread::get_id();
}

bool on_main_thread() {
    return main_id.load() == std::this_thread::get_id();
}

bool main_loop_alive() {
    return loop_alive.load();
}

void set_main_loop_alive(bool alive) {
    loop_alive = alive;
}

void post_to_main(std::function<void()> task) {
    // Idle sources of one priority are dispatched in the order they were added, which keeps
    // requests from one thread in order. Default priority puts them level with input events.
    g_idle_add_full(G_PRIORITY_DEFAULT, run_task, new std::function<void()>(std::move(task)), free_task);
}

void post_to_main_after(std::chrono::milliseconds delay, std::function<void()> task) {
    g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), run_task,
                       new std::function<void()>(std::move(task)), free_task);
}

void run_on_main(std::function<void()> f) {
    if (on_main_thread()) {
        f();
        return;
    }
    post_to_main(std::move(f));
}

} // namespace brumeta::platform::linux_desktop
