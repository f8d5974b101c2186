// The implementations of the desktop seams for the session this process runs in, chosen once
// at start (desktop_backend.cpp is the one place that chooses). A Linux build carries both the
// X11 implementations and the Wayland ones; the seam functions (hotkey_facility::, keyboard::,
// accessibility::, pasteboard::, click_outside::) forward to the table picked here.
//
// Each table says whether it works in this session (`available`) and by what means (`means`,
// e.g. "x11", "gtk", "none"), so the settings can tell a person what works where. A Wayland
// backend that a desktop offers (a portal, a compositor protocol, a compositor's IPC) is added
// as another table and picked in choose_backend().
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility.hpp"
#include "platform/hotkey_facility.hpp"
#include "platform/keyboard.hpp"
#include "platform/linux/session/desktop_session.hpp"
#include "platform/pasteboard.hpp"
#include "platform/types.hpp"
#include "platform/windows.hpp"

namespace brumeta::platform {

namespace hotkey_facility {
// What create_manager hands out; a backend may derive from it to keep its own state.
struct Manager {
    virtual ~Manager() = default;
};
} // namespace hotkey_facility

namespace linux_desktop {

struct HotkeyBackend {
    const char* means = "none";
    bool available = false;
    std::expected<std::shared_ptr<hotkey_facility::Manager>, std::string> (*create_manager)() = nullptr;
    std::expected<void, std::string> (*register_hotkey)(hotkey_facility::Manager&, const Hotkey&,
                                                        const HotkeyLabel&) = nullptr;
    void (*unregister_hotkey)(hotkey_facility::Manager&, const Hotkey&) = nullptr;
    std::optional<hotkey_facility::Event> (*next_event)() = nullptr;
    void (*close_events)() = nullptr;
    // Set where the desktop assigns the keys (see hotkey_facility::assigned_trigger).
    std::optional<std::string> (*assigned_trigger)(const std::string& label_id) = nullptr;
    void (*watch_assigned_triggers)(std::function<void()>) = nullptr;
};

// The key stream (snippet expansion) and synthetic keys (paste); each half may exist alone.
struct KeyboardBackend {
    const char* means = "none";
    bool key_stream = false;
    bool typing = false;
    bool (*run_key_stream)(const std::function<void(keyboard::Typed)>&) = nullptr;
    void (*stop_key_stream)() = nullptr;
    void (*post_key)(keyboard::KeyCode, keyboard::Modifiers) = nullptr;
    std::optional<std::string> (*focused_window_class)() = nullptr;
};

// Other applications' windows (platform/windows.hpp) and the display's geometry. A desktop that
// lets a client move other windows is a file of these functions.
struct WindowControlBackend {
    const char* means = "none";
    bool available = false;
    bool (*is_trusted)() = nullptr;
    Rect (*main_display_bounds)() = nullptr;
    std::expected<std::vector<windows::Listed>, std::string> (*list)() = nullptr;
    std::expected<void, std::string> (*apply)(const std::vector<windows::Placement>&) = nullptr;
    std::expected<void, std::string> (*activate)(std::uint64_t) = nullptr;
    Rect (*work_area)(std::optional<std::uint64_t>) = nullptr;
    windows::Pace pace;
};

// The clipboard. `watches` is true when copies made in other applications are seen while
// brumeta has no focus (the clipboard history needs it).
struct ClipboardBackend {
    const char* means = "none";
    bool watches = false;
    std::int64_t (*change_count)() = nullptr;
    // Whether the backend calls `notify` at each change (see pasteboard::notify_changes).
    bool (*notify_changes)(std::function<void()> notify) = nullptr;
    std::vector<std::string> (*types)() = nullptr;
    pasteboard::Read (*read_text)(std::size_t limit) = nullptr;
    pasteboard::Read (*read_png)(std::size_t limit) = nullptr;
    bool (*write_text)(const std::string&) = nullptr;
    bool (*write_png)(const std::string&) = nullptr;
};

// Clicks outside our windows; not needed where losing the focus hides a panel. The handler gets
// every press, on the main thread; the seam function drops those on our own windows.
struct ClickOutsideBackend {
    const char* means = "none";
    bool available = false;
    void (*install)(std::function<void(Point)>) = nullptr;
};

struct ShellWindow;

// How the shell's own windows become surfaces, take the focus and are placed. Main thread.
struct ShellSurfaceBackend {
    const char* means = "none"; // "x11", "layer-shell" (panels on the overlay layer), "xdg-toplevel"
    // Once per window, before it is realised: gives its surface a role.
    void (*prepare)(ShellWindow&) = nullptr;
    // Whether a focus-out left the keyboard focus inside the window after all (X11 sends one
    // while a keyboard grab is active); such a focus-out does not hide a panel.
    bool (*focus_still_inside)(ShellWindow&) = nullptr;
    // Right before the window is mapped.
    void (*before_map)(ShellWindow&) = nullptr;
    // Raises the mapped window and gives it the keyboard focus.
    void (*present)(ShellWindow&) = nullptr;
    // Moves the window's frame to (x, y), logical root coordinates; where the compositor places
    // windows itself (Wayland) it does nothing.
    void (*move)(ShellWindow&, int x, int y) = nullptr;
};

struct DesktopBackend {
    SessionChoice session;
    // The desktop's panel shows no text beside a tray icon (KDE Plasma): the text goes into the
    // item's title too, which the panel shows as its tooltip.
    bool tray_label_in_title = false;
    // brumeta's GNOME Shell extension can show the tray icon in the top bar (gnome_shell_tray.hpp).
    bool tray_in_top_bar = false;
    HotkeyBackend hotkeys;
    KeyboardBackend keyboard;
    WindowControlBackend windows;
    ClipboardBackend clipboard;
    ClickOutsideBackend click_outside;
};

// The backend of this process, chosen on first use from session_choice(). Any thread.
const DesktopBackend& desktop_backend();

// The shell's surfaces for this session: chosen on first use, which must come after GTK has
// connected to the display (whether the compositor offers layer-shell is known only then).
// Main thread.
const ShellSurfaceBackend& shell_surfaces();

// Keeps the activation token (xdg-activation) of the request that is about to show a window, so
// the compositor lets it take the focus; used by the next present(). Main thread.
void use_activation_token(const std::string& token);

// The tables each implementation provides (defined next to it).
extern const HotkeyBackend x11_hotkeys;
extern const KeyboardBackend x11_keyboard;
extern const WindowControlBackend x11_window_control;
extern const ClickOutsideBackend x11_click_outside;
// GTK's clipboard; on X11 its items are read on a connection of their own, within their limit.
extern const ClipboardBackend gtk_clipboard;
extern const ClipboardBackend x11_clipboard;
// Wayland compositors that offer data-control (wlroots, KWin) and a virtual keyboard (wlroots).
extern const ClipboardBackend data_control_clipboard;
extern const KeyboardBackend wlr_virtual_keyboard;
extern const ShellSurfaceBackend x11_shell_surfaces;
extern const ShellSurfaceBackend wayland_layer_shell_surfaces;
extern const ShellSurfaceBackend wayland_toplevel_surfaces;
// Whether the compositor offers zwlr_layer_shell_v1 (GTK connected). Main thread.
bool layer_shell_offered();
// What a Wayland session offers on every desktop without a backend of its own: nothing, said so.
extern const HotkeyBackend wayland_no_hotkeys;
// The desktop binds the keys: its GlobalShortcuts portal (portal_global_shortcuts.cpp).
extern const HotkeyBackend portal_hotkeys;
extern const KeyboardBackend wayland_no_keyboard;
extern const WindowControlBackend wayland_display_only;
// Compositors that let a client move other applications' windows: Sway through its IPC
// (sway_windows.cpp), KWin through its scripting interface (kwin_windows.cpp).
extern const WindowControlBackend sway_window_control;
extern const WindowControlBackend kwin_window_control;
extern const ClickOutsideBackend no_click_outside;
// GNOME Shell with brumeta's extension enabled (gnome_shell_backends.cpp): the shell lends its
// clipboard, key grabs and virtual keyboard, and centres and activates our panels.
extern const ClipboardBackend gnome_extension_clipboard;
extern const HotkeyBackend gnome_extension_hotkeys;
extern const KeyboardBackend gnome_extension_keyboard;
extern const ShellSurfaceBackend gnome_extension_surfaces;
extern const WindowControlBackend gnome_extension_window_control;

} // namespace linux_desktop
} // namespace brumeta::platform
