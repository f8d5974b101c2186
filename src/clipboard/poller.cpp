#include "clipboard/poller.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

#include "clipboard/history_store.hpp"
#include "db/data_dir.hpp"
#include "platform/pasteboard.hpp"
#include "platform/process.hpp"
#include "text/unicode_text.hpp"

namespace brumeta::clipboard::poller {
namespace {

struct LastChangeCount {
    std::mutex mutex;
    std::int64_t value = -1;
};

LastChangeCount& LAST_CHANGE_COUNT() {
    // Never destroyed: the poller thread may still use it while the process exits.
    static auto& c = *new LastChangeCount;
    return c;
}

std::atomic<bool> POLLING_ENABLED{false};

struct PollerThread {
    std::mutex mutex;
    std::condition_variable wake;
    bool started = false;
    bool stopping = false;
    // The clipboard changed, or polling was switched on, since the last round began.
    bool woken = false;
    std::thread thread;
};

PollerThread& POLLER() {
    // Never destroyed: the poller thread may still use it while the process exits.
    static auto& p = *new PollerThread;
    return p;
}

bool has_marker(const std::vector<std::string>& types) {
    return std::ranges::any_of(types, [](const std::string& type) {
        return std::ranges::find(marker_types, std::string_view{type}) != std::end(marker_types);
    });
}

enum class Capture {
    done,      // recorded, or nothing to record
    retry,     // the database refused it, or the item was replaced while being read
    too_large, // beyond what an entry holds: passed over for good
};

// Whether the data just read belongs to the item whose types were checked. Another copy can land
// between reading an item's types and its data (a password copied at that moment); where the
// platform counts the new owner only some time after serving its data, the count alone does not
// show it, so the types are asked again as well: the item still read must be the one checked.
bool still_holds(std::int64_t count, const std::vector<std::string>& checked) {
    const auto types = platform::pasteboard::types();
    return !has_marker(types) && types == checked && platform::pasteboard::change_count() == count;
}

Capture capture_png(const std::filesystem::path& images_dir, std::int64_t count,
                    const std::vector<std::string>& types) {
    auto png = platform::pasteboard::read_png(history::max_entry_bytes);
    if (!png) {
        return Capture::too_large;
    }
    if (!png->has_value() || (*png)->empty()) {
        return Capture::done;
    }
    if (!still_holds(count, types)) {
        return Capture::retry;
    }
    std::error_code ignored;
    std::filesystem::create_directories(images_dir, ignored);
    const auto path = images_dir / image_file_name(std::chrono::system_clock::now());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write((*png)->data(), static_cast<std::streamsize>((*png)->size()));
        out.close();
        if (!out) {
            std::filesystem::remove(path, ignored);
            return Capture::done;
        }
    }
    if (!history::store_image(path)) {
        std::filesystem::remove(path, ignored);
        return Capture::retry;
    }
    return Capture::done;
}

Capture capture(const std::filesystem::path& images_dir, std::int64_t count) {
    const auto types = platform::pasteboard::types();
    // No types: an empty item, or an owner that did not answer in time; asking it for text
    // and an image as well would only wait for it twice more.
    if (types.empty() || has_marker(types)) {
        return Capture::done;
    }
    auto text = platform::pasteboard::read_text(history::max_entry_bytes);
    if (!text) {
        return Capture::too_large;
    }
    if (text->has_value() && !text::is_blank(**text)) {
        if (!still_holds(count, types)) {
            return Capture::retry;
        }
        return history::store_text(**text) ? Capture::done : Capture::retry;
    }
    return capture_png(images_dir, count, types);
}

void wake_poller() {
    auto& p = POLLER();
    {
        std::scoped_lock lock(p.mutex);
        p.woken = true;
    }
    p.wake.notify_all();
}

// `told`: the platform reports every change, so an idle poller sleeps until one comes. The
// interval still paces the first round and the retries of an item that could not be taken.
void poller_loop(bool told) {
    platform::process::name_current_thread("clipboard-poll");
    auto& p = POLLER();
    std::unique_lock lock(p.mutex);
    bool settled = false;
    while (!p.stopping) {
        const auto woken_or_stopping = [&p] { return p.stopping || p.woken; };
        if (told && settled) {
            p.wake.wait(lock, woken_or_stopping);
        } else {
            p.wake.wait_for(lock, interval, woken_or_stopping);
        }
        if (p.stopping) {
            break;
        }
        p.woken = false;
        lock.unlock();
        // A retry is due only while capturing: switching polling on wakes the poller anyway.
        settled = !POLLING_ENABLED.load() || poll_once(db::data_dir_in_use() / history::images_dir_name);
        lock.lock();
    }
}

} // namespace

std::string image_file_name(std::chrono::system_clock::time_point now) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    char name[32];
    std::snprintf(name, sizeof name, "%llx.png", static_cast<unsigned long long>(ns));
    return name;
}

bool poll_once(const std::filesystem::path& images_dir) {
    const std::int64_t count = platform::pasteboard::change_count();
    std::int64_t previous = 0;
    {
        auto& last = LAST_CHANGE_COUNT();
        std::scoped_lock lock(last.mutex);
        if (count == last.value) {
            return true;
        }
        previous = last.value;
        last.value = count;
    }
    const Capture captured = capture(images_dir, count);
    if (captured == Capture::too_large) {
        // Once per item: its change count stays the last one seen, so it is not read again.
        std::fprintf(stderr, "[brumeta] appunti: la copia supera i %zu MiB e non entra nella cronologia\n",
                     history::max_entry_bytes >> 20);
    }
    const bool taken = captured != Capture::retry;
    if (!taken) {
        auto& last = LAST_CHANGE_COUNT();
        std::scoped_lock lock(last.mutex);
        if (last.value == count) {
            last.value = previous;
        }
    }
    history::trim_to_limit(history::max_items());
    return taken;
}

void set_polling_enabled(bool enabled) {
    POLLING_ENABLED = enabled;
    if (enabled) {
        wake_poller();
    }
}

void start_poller_once() {
    auto& p = POLLER();
    std::unique_lock lock(p.mutex);
    if (p.started) {
        return;
    }
    p.started = true;
    p.stopping = false;
    p.woken = false;
    lock.unlock();
    // Asked outside the lock: the platform may report a change while it answers.
    const bool told = platform::pasteboard::notify_changes(wake_poller);
    lock.lock();
    p.thread = std::thread(poller_loop, told);
}

void reset_for_tests() {
    std::thread thread;
    {
        auto& p = POLLER();
        std::scoped_lock lock(p.mutex);
        p.stopping = true;
        thread = std::move(p.thread);
        p.started = false;
    }
    POLLER().wake.notify_all();
    if (thread.joinable()) {
        thread.join();
    }
    platform::pasteboard::notify_changes(nullptr);
    POLLING_ENABLED = false;
    auto& last = LAST_CHANGE_COUNT();
    std::scoped_lock lock(last.mutex);
    last.value = -1;
}

} // namespace brumeta::clipboard::poller
