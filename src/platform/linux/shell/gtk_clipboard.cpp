// The CLIPBOARD selection through GtkClipboard on the GTK main thread: GTK speaks the
// selection protocol (TARGETS, conversions, INCR both ways, serving other clients from the
// main loop). Other threads ask the main thread and wait for the asynchronous answer, with a
// timeout so that an owner that never answers costs one poll and nothing more. Nothing here
// runs a nested main loop. On X11 an item's data is read elsewhere (x11_selection_read.hpp),
// so that a huge one is stopped at the reader's limit.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <gtk/gtk.h>

#include "platform/linux/glib/main_thread.hpp"
#include "platform/linux/session/desktop_backend.hpp"
#include "platform/linux/x11/x11_selection_read.hpp"
#include "platform/pasteboard.hpp"

namespace brumeta::platform {
namespace {

using namespace std::chrono_literals;
using linux_desktop::call_on_main;
using linux_desktop::main_loop_alive;
using linux_desktop::post_to_main;

// Long enough for a large image sent in INCR chunks; an owner that does not answer at all is
// given up on after this.
constexpr auto answer_timeout = 5s;

std::atomic<std::int64_t> owner_changes{0};

struct ChangeListener {
    std::mutex mutex;
    std::function<void()> notify;
};

ChangeListener& CHANGE_LISTENER() {
    // Never destroyed: GTK may still report an owner change while the process exits.
    static auto& l = *new ChangeListener;
    return l;
}

GtkClipboard* clipboard() {
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

void on_owner_change(GtkClipboard* /*cb*/, GdkEvent* /*event*/, gpointer /*data*/) {
    ++owner_changes;
    auto& listener = CHANGE_LISTENER();
    std::scoped_lock lock(listener.mutex);
    if (listener.notify) {
        listener.notify();
    }
}

// Connects the owner-change signal once; the first caller waits for it.
void ensure_watching() {
    static std::atomic<bool> watching{false};
    if (watching.load()) {
        return;
    }
    call_on_main<bool>([]() -> std::optional<bool> {
        if (!watching.exchange(true)) {
            g_signal_connect(clipboard(), "owner-change", G_CALLBACK(on_owner_change), nullptr);
        }
        return true;
    });
}

// One asynchronous answer, filled on the main thread and awaited on the asking thread.
template <typename T>
struct Answer {
    std::mutex mutex;
    std::condition_variable done_cv;
    bool done = false;
    std::optional<T> value;

    void set(std::optional<T> v) {
        std::scoped_lock lock(mutex);
        value = std::move(v);
        done = true;
        done_cv.notify_all();
    }
};

template <typename T>
using AnswerPtr = std::shared_ptr<Answer<T>>;

// Starts `request` on the main thread with a heap copy of the answer's handle (the GTK
// callback frees it) and waits for the answer.
template <typename T>
std::optional<T> ask(void (*request)(AnswerPtr<T>*)) {
    ensure_watching();
    auto answer = std::make_shared<Answer<T>>();
    if (linux_desktop::on_main_thread()) {
        return std::nullopt; // the answer would need the loop we are blocking
    }
    if (!main_loop_alive()) {
        return std::nullopt;
    }
    post_to_main([answer, request] { request(new AnswerPtr<T>(answer)); });
    std::unique_lock lock(answer->mutex);
    const auto deadline = std::chrono::steady_clock::now() + answer_timeout;
    while (!answer->done) {
        if (answer->done_cv.wait_until(lock, deadline) == std::cv_status::timeout) {
            return std::nullopt;
        }
    }
    return answer->value;
}

void got_targets(GtkClipboard* /*cb*/, GdkAtom* atoms, gint n, gpointer data) {
    std::unique_ptr<AnswerPtr<std::vector<std::string>>> answer(
        static_cast<AnswerPtr<std::vector<std::string>>*>(data));
    std::vector<std::string> names;
    for (gint i = 0; atoms != nullptr && i < n; ++i) {
        gchar* name = gdk_atom_name(atoms[i]);
        if (name != nullptr) {
            names.emplace_back(name);
            g_free(name);
        }
    }
    (*answer)->set(std::move(names));
}

void got_text(GtkClipboard* /*cb*/, const gchar* text, gpointer data) {
    std::unique_ptr<AnswerPtr<std::string>> answer(static_cast<AnswerPtr<std::string>*>(data));
    (*answer)->set(text != nullptr ? std::optional<std::string>(text) : std::nullopt);
}

GdkAtom png_atom();

void got_png(GtkClipboard* /*cb*/, GtkSelectionData* selection, gpointer data) {
    std::unique_ptr<AnswerPtr<std::string>> answer(static_cast<AnswerPtr<std::string>*>(data));
    const gint length = selection != nullptr ? gtk_selection_data_get_length(selection) : -1;
    // A refused conversion comes back with no data or with data of another type.
    if (length <= 0 || gtk_selection_data_get_data_type(selection) != png_atom()) {
        (*answer)->set(std::nullopt);
        return;
    }
    const guchar* bytes = gtk_selection_data_get_data(selection);
    (*answer)->set(std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)));
}

GdkAtom png_atom() {
    return gdk_atom_intern_static_string("image/png");
}

void serve_png(GtkClipboard* /*cb*/, GtkSelectionData* selection, guint /*info*/, gpointer data) {
    const auto* png = static_cast<const std::string*>(data);
    gtk_selection_data_set(selection, png_atom(), 8, reinterpret_cast<const guchar*>(png->data()),
                           static_cast<gint>(png->size()));
}

void forget_png(GtkClipboard* /*cb*/, gpointer data) {
    delete static_cast<std::string*>(data);
}

// Runs `f` on the main thread and returns once it has run; false when it could not run there.
bool on_main_and_wait(std::function<void()> f) {
    return call_on_main<bool>([f = std::move(f)]() -> std::optional<bool> {
               f();
               return true;
           })
        .value_or(false);
}

std::int64_t change_count() {
    ensure_watching();
    return owner_changes.load();
}

bool notify_changes(std::function<void()> notify) {
    ensure_watching();
    {
        auto& listener = CHANGE_LISTENER();
        std::scoped_lock lock(listener.mutex);
        listener.notify = std::move(notify);
    }
    // GDK reports every new owner when the X server has XFixes; without it owner changes are
    // seen only now and then, so the caller keeps looking.
    return call_on_main<bool>([]() -> std::optional<bool> {
               GdkDisplay* display = gdk_display_get_default();
               return display != nullptr && gdk_display_supports_selection_notification(display) != FALSE;
           })
        .value_or(false);
}

std::vector<std::string> types() {
    return ask<std::vector<std::string>>([](AnswerPtr<std::vector<std::string>>* answer) {
               gtk_clipboard_request_targets(clipboard(), got_targets, answer);
           })
        .value_or(std::vector<std::string>{});
}

// GTK gathers a transfer whole before answering: the limit is applied to what it gathered.
pasteboard::Read within(std::optional<std::string> bytes, std::size_t limit) {
    if (bytes && bytes->size() > limit) {
        return std::unexpected(pasteboard::TooLarge{});
    }
    return bytes;
}

pasteboard::Read read_text(std::size_t limit) {
    return within(ask<std::string>([](AnswerPtr<std::string>* answer) {
                      gtk_clipboard_request_text(clipboard(), got_text, answer);
                  }),
                  limit);
}

pasteboard::Read read_png(std::size_t limit) {
    return within(ask<std::string>([](AnswerPtr<std::string>* answer) {
                      gtk_clipboard_request_contents(clipboard(), png_atom(), got_png, answer);
                  }),
                  limit);
}

// On X11 the items are read on a connection of their own, stopping at the limit.
pasteboard::Read read_x11_text(std::size_t limit) {
    constexpr std::string_view utf8[] = {"UTF8_STRING", "text/plain;charset=utf-8"};
    auto text = linux_desktop::x11_selection::read(utf8, limit, answer_timeout);
    if (text && !text->has_value()) {
        // Owners that know only ISO 8859-1 text; in UTF-8 it may grow to twice its size.
        constexpr std::string_view latin1[] = {"STRING"};
        auto sent = linux_desktop::x11_selection::read(latin1, limit, answer_timeout);
        if (!sent || !sent->has_value()) {
            return sent;
        }
        gchar* converted = g_convert((*sent)->data(), static_cast<gssize>((*sent)->size()), "UTF-8",
                                     "ISO-8859-1", nullptr, nullptr, nullptr);
        if (converted == nullptr) {
            return std::nullopt;
        }
        text = within(std::string(converted), limit);
        g_free(converted);
    }
    if (text && text->has_value() &&
        g_utf8_validate((*text)->data(), static_cast<gssize>((*text)->size()), nullptr) == FALSE) {
        return std::nullopt;
    }
    return text;
}

pasteboard::Read read_x11_png(std::size_t limit) {
    constexpr std::string_view png[] = {"image/png"};
    auto bytes = linux_desktop::x11_selection::read(png, limit, answer_timeout);
    if (bytes && bytes->has_value() && (*bytes)->empty()) {
        return std::nullopt;
    }
    return bytes;
}

bool write_text(const std::string& text) {
    ensure_watching();
    return on_main_and_wait(
        [text] { gtk_clipboard_set_text(clipboard(), text.data(), static_cast<gint>(text.size())); });
}

bool write_png(const std::string& png) {
    ensure_watching();
    return call_on_main<bool>([png]() -> std::optional<bool> {
               static GtkTargetEntry target{const_cast<gchar*>("image/png"), 0, 0};
               auto* kept = new std::string(png);
               if (gtk_clipboard_set_with_data(clipboard(), &target, 1, serve_png, forget_png, kept) ==
                   FALSE) {
                   delete kept; // not handed over: GTK calls neither function
                   return false;
               }
               return true;
           })
        .value_or(false);
}

} // namespace

// GTK sees the clipboard on X11 and on Wayland; on Wayland only while one of our windows has
// the keyboard focus, so copies made elsewhere go unseen until then.
const linux_desktop::ClipboardBackend linux_desktop::gtk_clipboard = {
    .means = "gtk",
    .watches = true,
    .change_count = change_count,
    .notify_changes = notify_changes,
    .types = types,
    .read_text = read_text,
    .read_png = read_png,
    .write_text = write_text,
    .write_png = write_png,
};

const linux_desktop::ClipboardBackend linux_desktop::x11_clipboard = {
    .means = "gtk",
    .watches = true,
    .change_count = change_count,
    .notify_changes = notify_changes,
    .types = types,
    .read_text = read_x11_text,
    .read_png = read_x11_png,
    .write_text = write_text,
    .write_png = write_png,
};

} // namespace brumeta::platform
