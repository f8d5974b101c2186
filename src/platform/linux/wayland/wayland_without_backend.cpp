// What a Wayland session gives brumeta where the desktop offers no way in: no global hotkeys,
// no key stream or synthetic keys, no control over other applications' windows. Each says so
// once on standard error and fails the way its seam documents, so the app goes on and the
// settings can tell the person why. The display's geometry still comes from GDK.
#include <atomic>
#include <cstdio>

#include <gtk/gtk.h>

#include "platform/linux/glib/main_thread.hpp"
#include "platform/linux/session/desktop_backend.hpp"

namespace brumeta::platform {
namespace {

void say_once(std::atomic<bool>& said, const char* line) {
    if (!said.exchange(true)) {
        std::fprintf(stderr, "[brumeta] %s\n", line);
    }
}

std::expected<std::shared_ptr<hotkey_facility::Manager>, std::string> no_hotkeys() {
    return std::unexpected(
        "in questa sessione Wayland il desktop non offre scorciatoie globali alle applicazioni");
}

std::expected<void, std::string> refuse_hotkey(hotkey_facility::Manager& /*manager*/,
                                               const Hotkey& /*hotkey*/, const HotkeyLabel& /*label*/) {
    return std::unexpected(no_hotkeys().error());
}

void forget_hotkey(hotkey_facility::Manager& /*manager*/, const Hotkey& /*hotkey*/) {}

std::optional<hotkey_facility::Event> no_event() {
    return std::nullopt;
}

void nothing() {}

std::atomic<bool> said_no_key_stream{false};
std::atomic<bool> said_no_typing{false};
std::atomic<bool> said_no_window_control{false};

bool no_key_stream(const std::function<void(keyboard::Typed)>& /*on_typed*/) {
    say_once(said_no_key_stream, "sessione Wayland: i tasti premuti nelle altre applicazioni non sono "
                                 "visibili, l'espansione degli snippet non e' disponibile");
    return false;
}

void no_typing(keyboard::KeyCode /*key*/, keyboard::Modifiers /*modifiers*/) {
    say_once(said_no_typing, "sessione Wayland: impossibile simulare i tasti, il testo resta negli appunti "
                             "da incollare a mano");
}

std::optional<std::string> no_focused_class() {
    return std::nullopt;
}

void say_no_window_control() {
    say_once(said_no_window_control, "sessione Wayland: le finestre delle altre applicazioni non si possono "
                                     "spostare ne' ridimensionare da qui");
}

bool not_trusted() {
    return false;
}

// The first monitor's rectangle (its work area when `work_area`) in points, from GDK on the
// main thread.
Rect monitor_rect(bool work_area) {
    return linux_desktop::call_on_main<Rect>([work_area]() -> std::optional<Rect> {
               GdkDisplay* display = gdk_display_get_default();
               GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
               if (monitor == nullptr && display != nullptr) {
                   monitor = gdk_display_get_monitor(display, 0);
               }
               if (monitor == nullptr) {
                   return std::nullopt;
               }
               GdkRectangle area{};
               if (work_area) {
                   gdk_monitor_get_workarea(monitor, &area);
               } else {
                   gdk_monitor_get_geometry(monitor, &area);
               }
               return Rect{static_cast<double>(area.x), static_cast<double>(area.y),
                           static_cast<double>(area.width), static_cast<double>(area.height)};
           })
        .value_or(Rect{});
}

Rect display_bounds() {
    return monitor_rect(false);
}

Rect display_work_area() {
    return monitor_rect(true);
}

std::string no_window_control() {
    say_no_window_control();
    return "il desktop non lascia spostare le finestre delle altre applicazioni";
}

std::expected<std::vector<windows::Listed>, std::string> no_list() {
    return std::unexpected(no_window_control());
}

std::expected<void, std::string> no_apply(const std::vector<windows::Placement>& /*placements*/) {
    return std::unexpected(no_window_control());
}

std::expected<void, std::string> no_activate(std::uint64_t /*id*/) {
    return std::unexpected(no_window_control());
}

Rect display_work_area_of(std::optional<std::uint64_t> /*id*/) {
    return display_work_area();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the backend table's signature.
void no_monitor(std::function<void(Point)> /*on_click*/) {}

} // namespace

const linux_desktop::HotkeyBackend linux_desktop::wayland_no_hotkeys = {
    .means = "none",
    .available = false,
    .create_manager = no_hotkeys,
    .register_hotkey = refuse_hotkey,
    .unregister_hotkey = forget_hotkey,
    .next_event = no_event,
    .close_events = nothing,
};

const linux_desktop::KeyboardBackend linux_desktop::wayland_no_keyboard = {
    .means = "none",
    .key_stream = false,
    .typing = false,
    .run_key_stream = no_key_stream,
    .stop_key_stream = nothing,
    .post_key = no_typing,
    .focused_window_class = no_focused_class,
};

const linux_desktop::WindowControlBackend linux_desktop::wayland_display_only = {
    .means = "none",
    .available = false,
    .is_trusted = not_trusted,
    .main_display_bounds = display_bounds,
    .list = no_list,
    .apply = no_apply,
    .activate = no_activate,
    .work_area = display_work_area_of,
    .pace = {},
};

// Where losing the focus hides a panel, nothing needs to watch clicks.
const linux_desktop::ClickOutsideBackend linux_desktop::no_click_outside = {
    .means = "none",
    .available = false,
    .install = no_monitor,
};

} // namespace brumeta::platform
