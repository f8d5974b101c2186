#include "pomodoro/timer.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/notify.hpp"
#include "platform/process.hpp"
#include "platform/tray.hpp"
#include "pomodoro/store.hpp"
#include "tray/menu.hpp"

namespace brumeta::pomodoro {
namespace {

struct Session {
    Clock::time_point end;
    std::uint64_t duration; // seconds, as planned
    Kind kind;
};

struct Active {
    std::mutex mutex;
    std::optional<Session> session;
};

Active& active() {
    // Never destroyed: the ticker may still run while the process exits.
    static auto& cell = *new Active;
    return cell;
}

struct Ticker {
    std::atomic<bool> started{false};
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread* thread = nullptr; // kept only so tests can join it
};

Ticker& ticker() {
    static auto& t = *new Ticker;
    return t;
}

void set_tray_title(const std::optional<std::string>& title) {
    platform::tray::set_title(tray::icon_id, title);
}

void notify(std::string_view message) {
    std::string text(message);
    std::replace(text.begin(), text.end(), '"', '\'');
    platform::notify::show("brumeta", text);
}

void ticker_loop() {
    platform::process::name_current_thread("pomodoro-tick");
    auto& t = ticker();
    std::unique_lock lock(t.mutex);
    while (!t.stopping) {
        // Sleeping on the condition only lets tests end the thread; in the app nothing wakes it.
        t.wake.wait_for(lock, std::chrono::seconds(1), [&t] { return t.stopping; });
        if (t.stopping) {
            break;
        }
        lock.unlock();
        tick(Clock::now());
        lock.lock();
    }
}

} // namespace

std::expected<void, std::string> start(const std::string& kind_text) {
    const auto kind = parse_kind(kind_text);
    if (!kind) {
        return std::unexpected("kind sconosciuto: " + kind_text);
    }
    const store::Settings stored = store::settings();
    const std::uint64_t duration =
        session_seconds(*kind == Kind::focus ? stored.focus_minutes : stored.break_minutes);
    const Clock::time_point end = Clock::now() + std::chrono::seconds(duration);
    {
        auto& cell = active();
        std::scoped_lock lock(cell.mutex);
        cell.session = Session{.end = end, .duration = duration, .kind = *kind};
    }
    start_ticker_once();
    return {};
}

void stop() {
    discard();
    set_tray_title(std::nullopt);
}

void toggle_session() {
    bool running = false;
    {
        auto& cell = active();
        std::scoped_lock lock(cell.mutex);
        running = cell.session.has_value();
    }
    if (running) {
        stop();
    } else {
        (void)start("focus");
    }
}

Status status() {
    auto& cell = active();
    std::scoped_lock lock(cell.mutex);
    if (!cell.session) {
        return Status{.kind = std::nullopt, .remaining_secs = 0};
    }
    const auto left = cell.session->end - Clock::now();
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    return Status{.kind = cell.session->kind,
                  .remaining_secs = secs > 0 ? static_cast<std::uint64_t>(secs) : 0};
}

void discard() {
    auto& cell = active();
    std::scoped_lock lock(cell.mutex);
    cell.session.reset();
}

void start_ticker_once() {
    auto& t = ticker();
    if (t.started.exchange(true)) {
        return;
    }
    std::scoped_lock lock(t.mutex);
    t.stopping = false;
    t.thread = new std::thread(ticker_loop);
}

void tick(Clock::time_point now) {
    auto& cell = active();
    std::unique_lock lock(cell.mutex);
    if (!cell.session) {
        set_tray_title(std::nullopt);
        return;
    }
    if (now < cell.session->end) {
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(cell.session->end - now).count();
        set_tray_title(countdown_title(cell.session->kind, static_cast<std::uint64_t>(left)));
        return;
    }
    const Session done = *cell.session;
    cell.session.reset();
    lock.unlock();

    store::record_completed(done.kind, done.duration);
    notify(completion_message(done.kind));
    set_tray_title(std::nullopt);
}

void reset_for_tests() {
    auto& t = ticker();
    std::thread* thread = nullptr;
    {
        std::scoped_lock lock(t.mutex);
        t.stopping = true;
        thread = t.thread;
        t.thread = nullptr;
    }
    t.wake.notify_all();
    if (thread != nullptr) {
        thread->join();
        delete thread;
    }
    t.started = false;
    discard();
}

void hold_ticker_for_tests() {
    ticker().started = true;
}

} // namespace brumeta::pomodoro
