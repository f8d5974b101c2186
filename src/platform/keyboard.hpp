// The keyboard: a listen-only stream of key-downs from every application, and synthetic
// keystrokes. Key codes are the macOS virtual key codes of the US ANSI layout (kVK_*):
// 9 is V, 51 is Delete (backspace). Modifier keys are not reported by the stream.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace brumeta::platform::keyboard {

using KeyCode = std::uint16_t;

// Runs the key-down stream on the calling thread, calling `on_key_down` there for every key
// pressed anywhere (the keys this process posts included), until `stop_key_stream`. Returns
// false at once when the stream cannot be opened.
bool run_key_stream(const std::function<void(KeyCode)>& on_key_down);

// Why this session gives no program a key stream at all, as a sentence that starts "non
// disponibile in questa sessione ...: " and gives the reason; nothing where run_key_stream can be
// tried (and may still fail, e.g. without a permission). Any thread.
std::optional<std::string> key_stream_unavailable();

// Makes a running `run_key_stream` return. Tests only; the app never stops its stream.
void stop_key_stream();

struct Modifiers {
    bool command = false; // Command on macOS; Control on Linux, where it is the paste modifier
    bool shift = false;
};

// Posts a key-down and key-up pair for `key` with the given modifiers held. Failures are silent.
void post_key(KeyCode key, Modifiers modifiers);

// The application class of the window with the keyboard focus (on X11 the WM_CLASS class),
// when one is known.
std::optional<std::string> focused_window_class();

} // namespace brumeta::platform::keyboard
