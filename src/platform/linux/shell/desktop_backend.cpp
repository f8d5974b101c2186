// The one place that decides which implementation serves each desktop seam, and the seam
// functions themselves, which only forward to it.
#include "platform/linux/session/desktop_backend.hpp"

#include "platform/click_outside.hpp"
#include "platform/linux/compositors/gnome_shell_extension.hpp"
#include "platform/linux/compositors/kwin_scripting.hpp"
#include "platform/linux/compositors/sway_ipc.hpp"
#include "platform/linux/portals/portal_global_shortcuts.hpp"
#include "platform/linux/portals/portal_remote_desktop.hpp"
#include "platform/linux/session/offered_features.hpp"
#include "platform/linux/shell/gtk_windows.hpp"
#include "platform/linux/wayland/wayland_data_control.hpp"
#include "platform/linux/wayland/wayland_virtual_keyboard.hpp"
#include "platform/pasteboard.hpp"
#include "platform/session.hpp"

namespace brumeta::platform {
namespace linux_desktop {
namespace {

DesktopBackend choose_backend(const SessionChoice& session) {
    const bool tray_label_in_title = desktop_is(session, "KDE");
    if (session.protocol == DisplayProtocol::x11) {
        return {.session = session,
                .tray_label_in_title = tray_label_in_title,
                .hotkeys = x11_hotkeys,
                .keyboard = x11_keyboard,
                .windows = x11_window_control,
                .clipboard = x11_clipboard,
                .click_outside = x11_click_outside};
    }
    // A native Wayland client: no click outside needs watching because losing the focus hides
    // a panel. The clipboard is followed through data-control where the compositor offers it;
    // elsewhere GTK's clipboard sees copies only while a window of ours has the focus. Keys are
    // typed by a virtual keyboard where the compositor offers one.
    const bool has_data_control = data_control::protocol().has_value();
    const bool has_virtual_keyboard = virtual_keyboard::available();
    set_feature(desktop_offers::data_control, has_data_control);
    set_feature(desktop_offers::virtual_keyboard, has_virtual_keyboard);
    DesktopBackend backend{.session = session,
                           .tray_label_in_title = tray_label_in_title,
                           .hotkeys = wayland_no_hotkeys,
                           .keyboard = has_virtual_keyboard ? wlr_virtual_keyboard : wayland_no_keyboard,
                           .windows = wayland_display_only,
                           .clipboard = has_data_control ? data_control_clipboard : gtk_clipboard,
                           .click_outside = no_click_outside};
    if (!has_data_control) {
        backend.clipboard.watches = false;
    }
    // Where the desktop's portal binds global shortcuts or posts keys with the person's consent.
    if (portal_shortcuts::offered()) {
        backend.hotkeys = portal_hotkeys;
    }
    if (!has_virtual_keyboard && portal_remote_desktop::offered()) {
        backend.keyboard.means = "remote-desktop-portal";
        backend.keyboard.typing = true;
        backend.keyboard.post_key = portal_remote_desktop::post_key;
    }
    // GNOME keeps all of it for the shell: brumeta's extension lends it where it is enabled.
    if (desktop_is(session, "GNOME") && gnome_extension::offered()) {
        backend.clipboard = gnome_extension_clipboard;
        backend.hotkeys = gnome_extension_hotkeys;
        backend.keyboard = gnome_extension_keyboard;
        backend.windows = gnome_extension_window_control;
        backend.tray_in_top_bar = true;
    }
    // Other applications' windows, where the compositor lets a client move them.
    const bool windows_lent = backend.windows.available; // by GNOME Shell
    if (!windows_lent && sway_ipc::answers()) {
        set_feature(desktop_offers::sway_ipc, true);
        backend.windows = sway_window_control;
    } else if (!windows_lent && kwin_scripting::offered()) {
        set_feature(desktop_offers::kwin_scripting, true);
        backend.windows = kwin_window_control;
    }
    return backend;
}

} // namespace

const DesktopBackend& desktop_backend() {
    static const DesktopBackend backend = choose_backend(session_choice());
    return backend;
}

const ShellSurfaceBackend& shell_surfaces() {
    static const ShellSurfaceBackend& surfaces = [] -> const ShellSurfaceBackend& {
        if (session_choice().protocol == DisplayProtocol::x11) {
            return x11_shell_surfaces;
        }
        const bool layer_shell = layer_shell_offered();
        set_feature(desktop_offers::layer_shell, layer_shell);
        if (!layer_shell && desktop_backend().keyboard.post_key == gnome_extension_keyboard.post_key) {
            return gnome_extension_surfaces;
        }
        return layer_shell ? wayland_layer_shell_surfaces : wayland_toplevel_surfaces;
    }();
    return surfaces;
}

} // namespace linux_desktop

using linux_desktop::desktop_backend;

bool session::can_post_keys() {
    return desktop_backend().keyboard.typing;
}

std::expected<std::shared_ptr<hotkey_facility::Manager>, std::string> hotkey_facility::create_manager() {
    return desktop_backend().hotkeys.create_manager();
}
std::expected<void, std::string> hotkey_facility::register_hotkey(Manager& manager, const Hotkey& hotkey,
                                                                  const HotkeyLabel& label) {
    return desktop_backend().hotkeys.register_hotkey(manager, hotkey, label);
}
void hotkey_facility::unregister_hotkey(Manager& manager, const Hotkey& hotkey) {
    desktop_backend().hotkeys.unregister_hotkey(manager, hotkey);
}
std::optional<hotkey_facility::Event> hotkey_facility::next_event() {
    return desktop_backend().hotkeys.next_event();
}
void hotkey_facility::close_events() {
    desktop_backend().hotkeys.close_events();
}
bool hotkey_facility::desktop_assigns_keys() {
    return desktop_backend().hotkeys.assigned_trigger != nullptr;
}
std::optional<std::string> hotkey_facility::assigned_trigger(const std::string& label_id) {
    const auto& hotkeys = desktop_backend().hotkeys;
    return hotkeys.assigned_trigger != nullptr ? hotkeys.assigned_trigger(label_id) : std::nullopt;
}
void hotkey_facility::watch_assigned_triggers(std::function<void()> on_change) {
    if (const auto& hotkeys = desktop_backend().hotkeys; hotkeys.watch_assigned_triggers != nullptr) {
        hotkeys.watch_assigned_triggers(std::move(on_change));
    }
}

bool keyboard::run_key_stream(const std::function<void(Typed)>& on_typed) {
    return desktop_backend().keyboard.run_key_stream(on_typed);
}
bool keyboard::session_gives_key_stream() {
    return desktop_backend().keyboard.key_stream || session::display() != session::Display::wayland;
}
void keyboard::stop_key_stream() {
    desktop_backend().keyboard.stop_key_stream();
}
void keyboard::post_key(KeyCode key, Modifiers modifiers) {
    desktop_backend().keyboard.post_key(key, modifiers);
}
std::optional<std::string> keyboard::focused_window_class() {
    return desktop_backend().keyboard.focused_window_class();
}

// The backend reports every press on the main thread; a press on one of our own windows is not
// outside and goes no further.
void click_outside::install(std::function<void(Point)> on_click) {
    desktop_backend().click_outside.install([on_click = std::move(on_click)](Point p) {
        if (on_click && !linux_desktop::point_on_our_windows(p.x, p.y)) {
            on_click(p);
        }
    });
}

std::int64_t pasteboard::change_count() {
    return desktop_backend().clipboard.change_count();
}
bool pasteboard::notify_changes(std::function<void()> notify) {
    return desktop_backend().clipboard.notify_changes(std::move(notify));
}
std::vector<std::string> pasteboard::types() {
    return desktop_backend().clipboard.types();
}
pasteboard::Read pasteboard::read_text(std::size_t limit) {
    return desktop_backend().clipboard.read_text(limit);
}
pasteboard::Read pasteboard::read_png(std::size_t limit) {
    return desktop_backend().clipboard.read_png(limit);
}
bool pasteboard::write_text(const std::string& text) {
    return desktop_backend().clipboard.write_text(text);
}
bool pasteboard::write_png(const std::string& png) {
    return desktop_backend().clipboard.write_png(png);
}

namespace ax = accessibility;

bool ax::is_trusted() {
    return desktop_backend().windows.is_trusted();
}
bool ax::session_allows_control() {
    return desktop_backend().windows.available || session::display() != session::Display::wayland;
}
std::optional<bool> ax::screen_recording_granted() {
    // No Linux session has such a permission: an X11 client reads the screen as it pleases, and
    // a Wayland client reaches it only through a portal that asks the person every time.
    return std::nullopt;
}
Rect ax::main_display_bounds() {
    return desktop_backend().windows.main_display_bounds();
}

std::expected<std::vector<windows::Listed>, std::string> windows::list() {
    return desktop_backend().windows.list();
}
std::expected<void, std::string> windows::apply(const std::vector<Placement>& placements) {
    return desktop_backend().windows.apply(placements);
}
std::expected<void, std::string> windows::activate(std::uint64_t id) {
    return desktop_backend().windows.activate(id);
}
Rect windows::work_area(std::optional<std::uint64_t> id) {
    return desktop_backend().windows.work_area(id);
}
windows::Pace windows::pace() {
    return desktop_backend().windows.pace;
}

} // namespace brumeta::platform
