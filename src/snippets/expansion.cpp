#include "snippets/expansion.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "desktop/session_limits.hpp"
#include "paste/paste.hpp"
#include "platform/keyboard.hpp"
#include "platform/process.hpp"
#include "snippets/buffer.hpp"
#include "snippets/store.hpp"

namespace brumeta::snippets::expansion {
namespace {

struct Buffer {
    std::mutex mutex;
    std::string text;
};

Buffer& BUFFER() {
    // Never destroyed: the key-stream thread may still use it while the process exits.
    static auto& b = *new Buffer;
    return b;
}

std::atomic<bool> ENABLED{false};
std::atomic<bool> PAUSED{false};
std::atomic<bool> TAP_STARTED{false};

std::mutex& tap_thread_mutex() {
    static auto& m = *new std::mutex;
    return m;
}
std::thread& tap_thread() {
    static auto& t = *new std::thread;
    return t;
}

void on_stream_typed(platform::keyboard::Typed typed) {
    // Our own backspaces and paste come back through the stream: they must not edit the
    // buffer, which already lost the trigger they replace.
    if (paste::take_echo(typed)) {
        return;
    }
    if (ENABLED.load() && !PAUSED.load()) {
        on_typed(typed);
    }
}

void tap_loop() {
    platform::process::name_current_thread("snippet-keys");
    // A session that gives no program the keys (Wayland) is no missing permission: say what it is.
    if (const auto unavailable = desktop::key_stream_unavailable()) {
        std::fprintf(stderr, "[brumeta] espansione degli snippet %s\n", unavailable->c_str());
        std::fflush(stderr);
        return;
    }
    if (!platform::keyboard::run_key_stream(on_stream_typed)) {
        std::fputs("[brumeta] impossibile installare l'event tap per lo Snippet Manager (Accessibility non "
                   "concesso?)\n",
                   stderr);
        std::fflush(stderr);
    }
}

} // namespace

void set_enabled(bool enabled) {
    ENABLED = enabled;
}

void start_tap_once() {
    std::scoped_lock lock(tap_thread_mutex());
    if (TAP_STARTED.exchange(true)) {
        return;
    }
    tap_thread() = std::thread(tap_loop);
}

void toggle_paused() {
    PAUSED = !PAUSED.load();
}

bool is_paused() {
    return PAUSED.load();
}

void on_typed(platform::keyboard::Typed typed) {
    std::optional<Expansion> expansion;
    {
        auto& buffer = BUFFER();
        std::scoped_lock lock(buffer.mutex); // held across the lookup: buffer, then database
        expansion =
            snippets::on_typed(buffer.text, typed, [](const std::string& text) -> std::optional<Trigger> {
                auto match = store::match_trigger(text);
                if (!match) {
                    return std::nullopt;
                }
                return Trigger{std::move(match->trigger), std::move(match->content)};
            });
    }
    if (expansion) {
        paste::backspace_and_paste(expansion->backspaces, expansion->content);
    }
}

void reset_for_tests() {
    std::thread thread;
    {
        std::scoped_lock lock(tap_thread_mutex());
        platform::keyboard::stop_key_stream();
        thread = std::move(tap_thread());
        TAP_STARTED = false;
    }
    if (thread.joinable()) {
        thread.join();
    }
    ENABLED = false;
    PAUSED = false;
    auto& buffer = BUFFER();
    std::scoped_lock lock(buffer.mutex);
    buffer.text.clear();
    store::invalidate_cache();
}

} // namespace brumeta::snippets::expansion
