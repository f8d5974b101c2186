// The clipboard and typing of a Wayland session on compositors that offer them to ordinary
// clients: data-control (wlroots compositors, KWin) and a virtual keyboard (wlroots).
#include "platform/linux/compositors/sway_ipc.hpp"
#include "platform/linux/keyboard/key_positions.hpp"
#include "platform/linux/session/desktop_backend.hpp"
#include "platform/linux/wayland/wayland_data_control.hpp"
#include "platform/linux/wayland/wayland_virtual_keyboard.hpp"

namespace brumeta::platform::linux_desktop {
namespace {

bool notify_data_control_changes(std::function<void()> notify) {
    data_control::notify_changes(std::move(notify));
    return true;
}

bool no_key_stream(const std::function<void(keyboard::Typed)>& /*on_typed*/) {
    return false;
}

void no_stream_to_stop() {}

void type_key(keyboard::KeyCode key, keyboard::Modifiers modifiers) {
    if (const unsigned evdev = evdev_code(key); evdev != 0) {
        virtual_keyboard::press(evdev, modifiers.command, modifiers.shift);
    }
}

} // namespace

const ClipboardBackend data_control_clipboard = {
    .means = "data-control",
    .watches = true,
    .change_count = data_control::change_count,
    .notify_changes = notify_data_control_changes,
    .types = data_control::types,
    .read_text = data_control::read_text,
    .read_png = data_control::read_png,
    .write_text = data_control::write_text,
    .write_png = data_control::write_png,
};

// Wayland gives no ordinary client the keys typed into other applications: no key stream.
const KeyboardBackend wlr_virtual_keyboard = {
    .means = "virtual-keyboard",
    .key_stream = false,
    .typing = true,
    .run_key_stream = no_key_stream,
    .stop_key_stream = no_stream_to_stop,
    .post_key = type_key,
    .focused_window_class = sway_ipc::focused_app_id,
};

} // namespace brumeta::platform::linux_desktop
