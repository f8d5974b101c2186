// In-memory clipboard and keyboard. The clipboard is one item (types, text, PNG) with a change
// counter. The key stream is a queue of typed events consumed by `run_key_stream`; posted keys
// are logged and, as on the real systems, come back through the stream while it runs (a
// backspace as an erase, a shortcut as a reset).
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"
#include "platform/fake/pasteboard_changes.hpp"
#include "platform/keyboard.hpp"
#include "platform/pasteboard.hpp"

namespace brumeta::platform {
namespace {

struct Input {
    std::mutex mutex;
    std::condition_variable changed;
    // Clipboard.
    fake::pasteboard::Item item;
    std::int64_t change_count = 0;
    int change_count_reads = 0;
    // Copied by "another application" right after the next read of the types.
    std::optional<fake::pasteboard::Item> after_types;
    // Copied during the next read of the data, counted only after the types are read again.
    std::optional<fake::pasteboard::Item> during_read;
    bool count_late = false;
    bool refuse_writes = false;
    // Told of every change, unless the clipboard plays one that cannot tell.
    bool notifies = true;
    std::function<void()> notify;
    // Key stream.
    std::deque<keyboard::Typed> queue;
    std::uint64_t queued = 0;  // keys ever queued
    std::uint64_t handled = 0; // keys the consumer came back from
    bool running = false;
    bool stopped = false;
    bool fail_stream = false;
    bool stream_withheld = false;
    std::vector<fake::keyboard::PostedKey> posted;
    std::optional<std::string> focused_class;
};

Input& input() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& s = *new Input;
    return s;
}

// Runs the change listener, outside the lock as a platform's own thread would.
void tell_listener() {
    std::function<void()> notify;
    {
        auto& s = input();
        std::scoped_lock lock(s.mutex);
        notify = s.notifies ? s.notify : nullptr;
    }
    if (notify) {
        notify();
    }
}

void set_item(fake::pasteboard::Item item) {
    {
        auto& s = input();
        std::scoped_lock lock(s.mutex);
        s.item = std::move(item);
        ++s.change_count;
    }
    tell_listener();
}

} // namespace

namespace fake::detail {
void reset_input() {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    s.item = {};
    s.change_count = 0;
    s.change_count_reads = 0;
    s.after_types.reset();
    s.during_read.reset();
    s.count_late = false;
    s.refuse_writes = false;
    s.notifies = true;
    s.notify = nullptr;
    s.queue.clear();
    s.queued = 0;
    s.handled = 0;
    s.stopped = false;
    s.fail_stream = false;
    s.stream_withheld = false;
    s.posted.clear();
    s.focused_class.reset();
}
} // namespace fake::detail

std::int64_t pasteboard::change_count() {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    ++s.change_count_reads;
    return s.change_count;
}

bool pasteboard::notify_changes(std::function<void()> notify) {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    s.notify = std::move(notify);
    return s.notifies;
}

std::vector<std::string> pasteboard::types() {
    std::vector<std::string> types;
    bool replaced = false;
    {
        auto& s = input();
        std::scoped_lock lock(s.mutex);
        types = s.item.types;
        if (s.count_late) {
            s.count_late = false;
            ++s.change_count;
            replaced = true;
        }
        if (s.after_types) {
            s.item = std::move(*s.after_types);
            s.after_types.reset();
            ++s.change_count;
            replaced = true;
        }
    }
    if (replaced) {
        tell_listener();
    }
    return types;
}

namespace {

pasteboard::Read read_data(std::optional<std::string> fake::pasteboard::Item::*data, std::size_t limit) {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    if (s.during_read) {
        s.item = std::move(*s.during_read);
        s.during_read.reset();
        s.count_late = true;
    }
    const auto& bytes = s.item.*data;
    if (bytes && bytes->size() > limit) {
        return std::unexpected(pasteboard::TooLarge{});
    }
    return bytes;
}

bool write_item(fake::pasteboard::Item item) {
    {
        auto& s = input();
        std::scoped_lock lock(s.mutex);
        if (s.refuse_writes) {
            return false;
        }
    }
    set_item(std::move(item));
    return true;
}

} // namespace

pasteboard::Read pasteboard::read_text(std::size_t limit) {
    return read_data(&fake::pasteboard::Item::text, limit);
}

pasteboard::Read pasteboard::read_png(std::size_t limit) {
    return read_data(&fake::pasteboard::Item::png, limit);
}

bool pasteboard::write_text(const std::string& text) {
    return write_item({.types = {"UTF8_STRING"}, .text = text, .png = std::nullopt});
}

bool pasteboard::write_png(const std::string& png) {
    return write_item({.types = {"image/png"}, .text = std::nullopt, .png = png});
}

bool keyboard::run_key_stream(const std::function<void(Typed)>& on_typed) {
    auto& s = input();
    std::unique_lock lock(s.mutex);
    if (s.fail_stream) {
        return false;
    }
    s.running = true;
    s.changed.notify_all();
    while (true) {
        s.changed.wait(lock, [&s] { return s.stopped || !s.queue.empty(); });
        if (s.stopped) {
            break;
        }
        const Typed typed = s.queue.front();
        s.queue.pop_front();
        lock.unlock();
        on_typed(typed);
        lock.lock();
        ++s.handled;
        s.changed.notify_all();
    }
    s.running = false;
    s.changed.notify_all();
    return true;
}

bool keyboard::session_gives_key_stream() {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    return !s.stream_withheld;
}

void keyboard::stop_key_stream() {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    s.stopped = true;
    s.changed.notify_all();
}

void keyboard::post_key(KeyCode key, Modifiers modifiers) {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    s.posted.push_back({key, modifiers.command, modifiers.shift});
    if (s.running) {
        // The echo every key stream reports. Only Backspace and shortcuts are ever posted.
        constexpr KeyCode key_delete = 51;
        s.queue.push_back(key == key_delete && !modifiers.command ? Typed::erase() : Typed::reset());
        ++s.queued;
        s.changed.notify_all();
    }
}

std::optional<std::string> keyboard::focused_window_class() {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    return s.focused_class;
}

namespace fake::pasteboard {

void copy(Item item) {
    set_item(std::move(item));
}

void copy_after_next_types_read(Item item) {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    s.after_types = std::move(item);
}

void copy_during_next_read(Item item) {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    s.during_read = std::move(item);
}

void refuse_writes(bool refused) {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    s.refuse_writes = refused;
}

Item contents() {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    return s.item;
}

void tell_changes(bool notifies) {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    s.notifies = notifies;
}

int change_count_reads() {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    return s.change_count_reads;
}

} // namespace fake::pasteboard

namespace fake::keyboard {

std::expected<void, std::string> type(const std::vector<platform::keyboard::Typed>& events) {
    auto& s = input();
    std::unique_lock lock(s.mutex);
    if (!s.changed.wait_for(lock, std::chrono::seconds(5), [&s] { return s.running || s.stopped; }) ||
        !s.running) {
        return std::unexpected("nessun flusso di tasti in ascolto");
    }
    for (auto typed : events) {
        s.queue.push_back(typed);
        ++s.queued;
    }
    s.changed.notify_all();
    // Wait until the keys and every echo they caused have been handled.
    if (!s.changed.wait_for(lock, std::chrono::seconds(10),
                            [&s] { return s.handled == s.queued || !s.running; })) {
        return std::unexpected("i tasti non sono stati gestiti in tempo");
    }
    return {};
}

std::vector<platform::keyboard::Typed> characters(std::string_view utf8) {
    using platform::keyboard::Typed;
    std::vector<Typed> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80U ? 1 : lead < 0xE0U ? 2 : lead < 0xF0U ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7FU >> length);
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            c = (c << 6U) | (static_cast<unsigned char>(utf8[i + k]) & 0x3FU);
        }
        i += length;
        out.push_back(c == U'\n' || c == U'\t' ? Typed::reset() : Typed::of(c));
    }
    return out;
}

std::vector<PostedKey> posted() {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    return s.posted;
}

void set_focused_class(std::optional<std::string> window_class) {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    s.focused_class = std::move(window_class);
}

void fail_stream(bool fail) {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    s.fail_stream = fail;
}

void withhold_stream(bool withheld) {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    s.stream_withheld = withheld;
}

bool stream_running() {
    auto& s = input();
    std::scoped_lock lock(s.mutex);
    return s.running;
}

} // namespace fake::keyboard

} // namespace brumeta::platform
