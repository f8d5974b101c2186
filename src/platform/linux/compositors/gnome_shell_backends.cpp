// The desktop seams on GNOME Shell with brumeta's extension enabled: the clipboard followed
// from the shell, keys grabbed by the shell and typed by its virtual keyboard.
#include "platform/linux/compositors/gnome_shell_extension.hpp"
#include "platform/linux/keyboard/key_positions.hpp"
#include "platform/linux/session/desktop_backend.hpp"
#include "platform/pasteboard.hpp"

namespace brumeta::platform::linux_desktop {
namespace {

namespace ext = gnome_extension;

bool notify_clipboard_changes(std::function<void()> notify) {
    ext::notify_changes(std::move(notify));
    return true;
}

// The shell hands the whole item over the bus; one larger than `limit` is not kept.
pasteboard::Read limited(std::optional<std::string> item, std::size_t limit) {
    if (item && item->size() > limit) {
        return std::unexpected(pasteboard::TooLarge{});
    }
    return item;
}

pasteboard::Read read_text(std::size_t limit) {
    return limited(ext::read_text(), limit);
}

pasteboard::Read read_png(std::size_t limit) {
    return limited(ext::read_png(), limit);
}

bool write_text(const std::string& text) {
    return ext::write_text(text);
}

bool write_png(const std::string& png) {
    return ext::write_png(png);
}

struct ShellGrabs : hotkey_facility::Manager {};

std::expected<std::shared_ptr<hotkey_facility::Manager>, std::string> open_grabs() {
    ext::open_presses();
    return std::make_shared<ShellGrabs>();
}

std::optional<hotkey_facility::Event> next_press() {
    if (const auto id = ext::next_press()) {
        return hotkey_facility::Event{.id = *id, .pressed = true};
    }
    return std::nullopt;
}

bool no_key_stream(const std::function<void(keyboard::Typed)>& /*on_key*/) {
    return false;
}

void no_stream_to_stop() {}

void type_key(keyboard::KeyCode key, keyboard::Modifiers modifiers) {
    if (const unsigned evdev = evdev_code(key); evdev != 0) {
        ext::press(evdev, modifiers.command, modifiers.shift);
    }
}

} // namespace

const ClipboardBackend gnome_extension_clipboard = {
    .means = "gnome-shell-extension",
    .watches = true,
    .change_count = ext::change_count,
    .notify_changes = notify_clipboard_changes,
    .types = ext::clipboard_types,
    .read_text = read_text,
    .read_png = read_png,
    .write_text = write_text,
    .write_png = write_png,
};

const HotkeyBackend gnome_extension_hotkeys = {
    .means = "gnome-shell-extension",
    .available = true,
    .create_manager = open_grabs,
    .register_hotkey = [](hotkey_facility::Manager&, const Hotkey& hotkey,
                          const HotkeyLabel&) { return ext::grab(hotkey); },
    .unregister_hotkey = [](hotkey_facility::Manager&, const Hotkey& hotkey) { ext::ungrab(hotkey); },
    .next_event = next_press,
    .close_events = ext::close_presses,
};

// The shell sees typed keys only where it has the keyboard itself, not in applications' windows:
// no key stream.
const KeyboardBackend gnome_extension_keyboard = {
    .means = "gnome-shell-extension",
    .key_stream = false,
    .typing = true,
    .run_key_stream = no_key_stream,
    .stop_key_stream = no_stream_to_stop,
    .post_key = type_key,
    .focused_window_class = ext::focused_window_class,
};

} // namespace brumeta::platform::linux_desktop
