// The keyboard: a listen-only stream of what the person types in every application, and
// synthetic keystrokes. The stream speaks in characters of the active layout (Shift, AltGr, dead
// keys and compose sequences applied); the keys posted are named by the macOS virtual key codes
// of the US ANSI layout (kVK_*): 9 is V, 51 is Delete (backspace).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace brumeta::platform::keyboard {

// What one key press did to the text being typed.
struct Typed {
    enum class Kind : std::uint8_t {
        character, // `character` was typed
        erase,     // Backspace: the character before the cursor went
        reset,     // anything else: Return, Tab, Escape, arrows, a shortcut (Control, Alt or Super
                   // held), a dead key that composed nothing
    };
    Kind kind = Kind::reset;
    char32_t character = 0; // a printable Unicode scalar value, for `character` only

    static Typed of(char32_t c) { return {Kind::character, c}; }
    static Typed erase() { return {Kind::erase, 0}; }
    static Typed reset() { return {Kind::reset, 0}; }
    bool operator==(const Typed&) const = default;
};

// Runs the stream on the calling thread, calling `on_typed` there for every key press that
// typed something or changed what is being typed, anywhere (the keys this process posts
// included), until `stop_key_stream`. Presses that type nothing by themselves (Shift, AltGr, a
// dead key waiting for its letter) are not reported. Returns false at once when the stream
// cannot be opened.
bool run_key_stream(const std::function<void(Typed)>& on_typed);

// False where this session gives no program a key stream at all, whatever it is granted (a
// Wayland session); true where run_key_stream can be tried (and may still fail, e.g. without a
// permission). Any thread.
bool session_gives_key_stream();

// Makes a running `run_key_stream` return. Tests only; the app never stops its stream.
void stop_key_stream();

using KeyCode = std::uint16_t;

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
