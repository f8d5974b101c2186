// Global hotkeys as passive key grabs on the root window. One listener thread owns its own
// XCB connection: every request runs there (other threads queue it and wait), and grab
// errors come back per request, never through Xlib's process-wide error handler.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <future>
#include <map>
#include <mutex>
#include <poll.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include "platform/hotkey_facility.hpp"
#include "platform/linux/keyboard/x11_keys.hpp"
#include "platform/linux/session/desktop_backend.hpp"
#include "platform/process.hpp"

namespace brumeta::platform {

namespace {

using hotkey_facility::Event;
using hotkey_facility::Manager;

constexpr std::uint8_t bad_access = 10;

struct Grab {
    Hotkey hotkey;
    xcb_keycode_t keycode = 0;
    std::uint16_t modifiers = 0;
};

class Channel {
  public:
    void push(Event e) {
        {
            std::scoped_lock lock(mutex_);
            events_.push_back(e);
        }
        ready_.notify_one();
    }
    std::optional<Event> pop() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !events_.empty() || closed_; });
        if (closed_) {
            return std::nullopt;
        }
        Event e = events_.front();
        events_.pop_front();
        return e;
    }
    void set_closed(bool closed) {
        {
            std::scoped_lock lock(mutex_);
            closed_ = closed;
        }
        ready_.notify_all();
    }

  private:
    bool closed_ = false;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Event> events_;
};

Channel& channel() {
    static Channel& c = *new Channel;
    return c;
}

class Listener {
  public:
    std::expected<void, std::string> start() {
        int screen = 0;
        conn_ = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(conn_) != 0) {
            xcb_disconnect(conn_);
            conn_ = nullptr;
            return std::unexpected("impossibile collegarsi al display X11 per le hotkey");
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
        for (int i = 0; i < screen; ++i) {
            xcb_screen_next(&it);
        }
        root_ = it.data->root;
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
            xcb_disconnect(conn_);
            conn_ = nullptr;
            return std::unexpected("impossibile creare la coda delle hotkey");
        }
        load_keyboard();
        try {
            std::thread([this] {
                platform::process::name_current_thread("x11-hotkeys");
                loop();
            }).detach();
        } catch (const std::system_error& e) {
            return std::unexpected(std::string("impossibile avviare il thread delle hotkey: ") + e.what());
        }
        return {};
    }

    // Runs `work` on the listener thread and waits for its answer.
    std::expected<void, std::string> call(std::function<std::expected<void, std::string>()> work) {
        auto task = std::make_shared<std::packaged_task<std::expected<void, std::string>()>>(std::move(work));
        auto answer = task->get_future();
        {
            std::scoped_lock lock(mutex_);
            if (dead_) {
                return std::unexpected("connessione al display X11 perduta");
            }
            requests_.emplace_back([task] { (*task)(); });
        }
        const char byte = 1;
        [[maybe_unused]] auto written = ::write(wake_[1], &byte, 1);
        return answer.get();
    }

    // Listener thread only, like everything below.
    std::expected<void, std::string> grab(const Hotkey& hotkey) {
        if (grabs_.contains(hotkey.id())) {
            return std::unexpected("già in uso da un'altra scorciatoia di brumeta");
        }
        Grab g{hotkey, 0, static_cast<std::uint16_t>(linux_desktop::x11_modifiers(hotkey.modifiers))};
        g.keycode = keycode_of(linux_desktop::keysym_of(hotkey.key));
        if (g.keycode == 0) {
            return std::unexpected("tasto assente dalla mappa della tastiera");
        }
        if (auto done = grab_variants(g); !done) {
            return done;
        }
        grabs_[hotkey.id()] = g;
        return {};
    }

    std::expected<void, std::string> ungrab(const Hotkey& hotkey) {
        auto it = grabs_.find(hotkey.id());
        if (it != grabs_.end()) {
            ungrab_variants(it->second);
            grabs_.erase(it);
        }
        return {};
    }

  private:
    std::vector<std::uint16_t> lock_variants() const {
        std::vector<std::uint16_t> out;
        const std::uint16_t locks[] = {XCB_MOD_MASK_LOCK, num_lock_, scroll_lock_};
        for (unsigned bits = 0; bits < 8; ++bits) {
            std::uint16_t mask = 0;
            for (unsigned i = 0; i < 3; ++i) {
                if ((bits & (1U << i)) != 0U) {
                    mask = static_cast<std::uint16_t>(mask | locks[i]);
                }
            }
            if (std::find(out.begin(), out.end(), mask) == out.end()) {
                out.push_back(mask);
            }
        }
        return out;
    }

    std::expected<void, std::string> grab_variants(const Grab& g) {
        std::vector<xcb_void_cookie_t> cookies;
        for (auto lock : lock_variants()) {
            cookies.push_back(xcb_grab_key_checked(conn_, 1, root_,
                                                   static_cast<std::uint16_t>(g.modifiers | lock), g.keycode,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
        bool taken = false;
        bool failed = false;
        for (auto cookie : cookies) {
            if (xcb_generic_error_t* error = xcb_request_check(conn_, cookie)) {
                (error->error_code == bad_access ? taken : failed) = true;
                free(error);
            }
        }
        if (!taken && !failed) {
            return {};
        }
        // Only our own grabs are released: the variants the other client holds stay its own.
        ungrab_variants(g);
        if (taken) {
            return std::unexpected("in uso da un'altra applicazione");
        }
        return std::unexpected("il server X ha rifiutato la combinazione");
    }

    void ungrab_variants(const Grab& g) {
        for (auto lock : lock_variants()) {
            xcb_ungrab_key(conn_, g.keycode, root_, static_cast<std::uint16_t>(g.modifiers | lock));
        }
        xcb_flush(conn_);
    }

    xcb_keycode_t keycode_of(unsigned long keysym) const {
        // The first column holding the keysym wins, as XKeysymToKeycode does.
        const auto count = per_keycode_ == 0 ? 0 : keysyms_.size() / per_keycode_;
        for (std::size_t col = 0; col < per_keycode_; ++col) {
            for (std::size_t k = 0; k < count; ++k) {
                if (keysyms_[k * per_keycode_ + col] == keysym) {
                    return static_cast<xcb_keycode_t>(min_keycode_ + k);
                }
            }
        }
        return 0;
    }

    void load_keyboard() {
        const xcb_setup_t* setup = xcb_get_setup(conn_);
        min_keycode_ = setup->min_keycode;
        const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        keysyms_.clear();
        per_keycode_ = 0;
        if (auto* map = xcb_get_keyboard_mapping_reply(
                conn_, xcb_get_keyboard_mapping(conn_, min_keycode_, count), nullptr)) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
            keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map));
            per_keycode_ = map->keysyms_per_keycode;
            free(map);
        }
        num_lock_ = modifier_mask_of(XK_Num_Lock);
        scroll_lock_ = modifier_mask_of(XK_Scroll_Lock);
    }

    // Which modifier (Mod1..Mod5) the key of `keysym` is bound to; 0 when none.
    std::uint16_t modifier_mask_of(unsigned long keysym) {
        const xcb_keycode_t keycode = keycode_of(keysym);
        if (keycode == 0) {
            return 0;
        }
        std::uint16_t mask = 0;
        if (auto* mods = xcb_get_modifier_mapping_reply(conn_, xcb_get_modifier_mapping(conn_), nullptr)) {
            const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mods);
            const int per = mods->keycodes_per_modifier;
            for (int m = 0; m < 8; ++m) {
                for (int i = 0; i < per; ++i) {
                    if (codes[m * per + i] == keycode) {
                        mask = static_cast<std::uint16_t>(1U << m);
                    }
                }
            }
            free(mods);
        }
        return mask;
    }

    // Keycodes and lock modifiers may move when the layout changes: grab everything again.
    void keyboard_changed() {
        for (const auto& [id, g] : grabs_) {
            ungrab_variants(g);
        }
        load_keyboard();
        for (auto it = grabs_.begin(); it != grabs_.end();) {
            it->second.keycode = keycode_of(linux_desktop::keysym_of(it->second.hotkey.key));
            if (it->second.keycode == 0 || !grab_variants(it->second)) {
                it = grabs_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::uint16_t clean(std::uint16_t state) const {
        return static_cast<std::uint16_t>(state & 0xFFU & ~(XCB_MOD_MASK_LOCK | num_lock_ | scroll_lock_));
    }

    void key_press(const xcb_key_press_event_t& e) {
        for (const auto& [id, g] : grabs_) {
            if (g.keycode == e.detail && g.modifiers == clean(e.state)) {
                down_[e.detail] = id;
                channel().push({id, true});
                return;
            }
        }
    }

    void key_release(const xcb_key_release_event_t& e) {
        // The modifiers may already be up: the release belongs to whatever the press matched.
        auto it = down_.find(e.detail);
        if (it != down_.end()) {
            channel().push({it->second, false});
            down_.erase(it);
        }
    }

    // The next event, waiting a little for it: the press of a repeat pair may arrive in the
    // server's next write.
    xcb_generic_event_t* next_event_within(std::chrono::milliseconds wait) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(conn_)) {
            return event;
        }
        pollfd fd{xcb_get_file_descriptor(conn_), POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(wait.count())) <= 0) {
            return nullptr;
        }
        return xcb_poll_for_event(conn_);
    }

    void handle(xcb_generic_event_t* event) {
        switch (event->response_type & 0x7F) {
        case XCB_KEY_PRESS:
            key_press(*reinterpret_cast<xcb_key_press_event_t*>(event));
            break;
        case XCB_KEY_RELEASE: {
            const auto& release = *reinterpret_cast<xcb_key_release_event_t*>(event);
            // A held key repeats as release + press with one timestamp: swallow such pairs,
            // so holding a hotkey is one press.
            xcb_generic_event_t* next = next_event_within(std::chrono::milliseconds(10));
            if (next != nullptr && (next->response_type & 0x7F) == XCB_KEY_PRESS) {
                const auto& press = *reinterpret_cast<xcb_key_press_event_t*>(next);
                if (press.detail == release.detail && press.time == release.time) {
                    free(next);
                    break;
                }
            }
            key_release(release);
            held_ = next; // handled next by the loop, like any other event
            break;
        }
        case XCB_MAPPING_NOTIFY:
            keyboard_changed();
            break;
        default:
            break;
        }
    }

    void loop() {
        while (xcb_connection_has_error(conn_) == 0) {
            std::deque<std::function<void()>> work;
            {
                std::scoped_lock lock(mutex_);
                work.swap(requests_);
            }
            for (auto& w : work) {
                w();
            }
            while (xcb_generic_event_t* event =
                       held_ != nullptr ? std::exchange(held_, nullptr) : xcb_poll_for_event(conn_)) {
                handle(event);
                free(event);
            }
            xcb_flush(conn_);
            pollfd fds[2] = {{xcb_get_file_descriptor(conn_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
            ::poll(fds, 2, -1);
            if ((fds[1].revents & POLLIN) != 0) {
                char drain[64];
                while (::read(wake_[0], drain, sizeof drain) > 0) {
                }
            }
        }
        // The X server went away: nothing more will be delivered. Requests still queued run
        // against the broken connection and fail; later ones are refused at once.
        std::deque<std::function<void()>> left;
        {
            std::scoped_lock lock(mutex_);
            dead_ = true;
            left.swap(requests_);
        }
        for (auto& w : left) {
            w();
        }
    }

    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    int wake_[2] = {-1, -1};
    std::mutex mutex_;
    std::deque<std::function<void()>> requests_;
    bool dead_ = false;

    xcb_keycode_t min_keycode_ = 8;
    std::size_t per_keycode_ = 0;
    std::vector<xcb_keysym_t> keysyms_;
    std::uint16_t num_lock_ = 0;
    std::uint16_t scroll_lock_ = 0;
    std::map<std::uint32_t, Grab> grabs_;
    std::map<xcb_keycode_t, std::uint32_t> down_;
    xcb_generic_event_t* held_ = nullptr; // read while looking for a repeat, not handled yet

  public:
    bool dead() {
        std::scoped_lock lock(mutex_);
        return dead_;
    }
};

struct Slot {
    std::mutex mutex;
    Listener* listener = nullptr;
};

Slot& slot() {
    static Slot& s = *new Slot;
    return s;
}

Listener* running_listener() {
    auto& s = slot();
    std::scoped_lock lock(s.mutex);
    return s.listener != nullptr && !s.listener->dead() ? s.listener : nullptr;
}

// All managers share the one listener; the object only proves that it is running.
std::expected<std::shared_ptr<Manager>, std::string> create_manager() {
    auto& s = slot();
    std::scoped_lock lock(s.mutex);
    channel().set_closed(false);
    if (s.listener == nullptr) {
        auto* listener = new Listener;
        if (auto started = listener->start(); !started) {
            delete listener;
            return std::unexpected(started.error());
        }
        s.listener = listener; // lives as long as the process, like its thread
    }
    return std::make_shared<Manager>();
}

std::expected<void, std::string> register_hotkey(Manager& /*manager*/, const Hotkey& hotkey,
                                                 const HotkeyLabel& /*label*/) {
    Listener* listener = running_listener();
    if (listener == nullptr) {
        return std::unexpected("connessione al display X11 perduta");
    }
    return listener->call([listener, hotkey] { return listener->grab(hotkey); });
}

void unregister_hotkey(Manager& /*manager*/, const Hotkey& hotkey) {
    if (Listener* listener = running_listener()) {
        // A key the server would not release stays grabbed until the listener's connection
        // closes; there is no one to tell.
        (void)listener->call([listener, hotkey] { return listener->ungrab(hotkey); });
    }
}

std::optional<Event> next_event() {
    return channel().pop();
}

void close_events() {
    channel().set_closed(true);
}

} // namespace

const linux_desktop::HotkeyBackend linux_desktop::x11_hotkeys = {
    .means = "x11",
    .available = true,
    .create_manager = create_manager,
    .register_hotkey = register_hotkey,
    .unregister_hotkey = unregister_hotkey,
    .next_event = next_event,
    .close_events = close_events,
};

} // namespace brumeta::platform
