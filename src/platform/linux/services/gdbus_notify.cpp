// Desktop notifications through the freedesktop notification service, one `Notify` call on the
// session bus, made on a thread of its own so that a slow service holds up no caller (the UI
// loop among them). With no service (or no bus) the call fails and the notification is
// dropped: there is nowhere else to show it.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include <gio/gio.h>

#include "platform/linux/glib/bus.hpp"
#include "platform/notify.hpp"

namespace brumeta::platform::notify {

namespace {

void send(const std::string& title, const std::string& body) {
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // A connection per notification: the thread holds none between them, and follows the session
    // bus it finds at the time. Nowhere else to show it when this fails.
    const auto bus = linux_desktop::glib::open_session_bus();
    (void)linux_desktop::glib::call(
        bus.get(),
        {"org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications"},
        "Notify",
        g_variant_new("(susssasa{sv}i)", "brumeta", 0U, "", title.c_str(), body.c_str(), &actions, &hints,
                      -1),
        "(u)");
    if (bus) {
        g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
    }
}

struct Outbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::pair<std::string, std::string>> waiting;
    bool started = false;
};

Outbox& OUTBOX() {
    // Never destroyed: its thread runs until the process ends.
    static auto& o = *new Outbox;
    return o;
}

// One thread, started with the first notification, sends them in the order they were shown.
[[noreturn]] void send_forever() {
    auto& o = OUTBOX();
    for (;;) {
        std::pair<std::string, std::string> next;
        {
            std::unique_lock lock(o.mutex);
            o.arrived.wait(lock, [&o] { return !o.waiting.empty(); });
            next = std::move(o.waiting.front());
            o.waiting.pop_front();
        }
        send(next.first, next.second);
    }
}

} // namespace

void show(const std::string& title, const std::string& body) {
    auto& o = OUTBOX();
    std::scoped_lock lock(o.mutex);
    o.waiting.emplace_back(title, body);
    o.arrived.notify_one();
    if (!o.started) {
        o.started = true;
        std::thread(send_forever).detach();
    }
}

} // namespace brumeta::platform::notify
