// Synthetic paste keystrokes, shared by the clipboard history, the snippet expander and the
// emoji picker. They go to whichever window has the keyboard focus; posting reports nothing.
// Any thread; no call waits.
#pragma once

#include <chrono>
#include <string>

#include "platform/keyboard.hpp"

namespace brumeta::paste {

// Posts one paste keystroke: Command+V (Control+V on Linux). A terminal emulator takes
// Control+Shift+V there, so Shift is added when the focused window is one. Where posted keys
// reach no other application, a notification says the text is on the clipboard instead.
void synthesize_cmd_v();

// Writes the text (or PNG data) to the clipboard now and posts the paste keystroke
// `paste_delay` later from the main loop; the caller is never held up. The one way every
// module pastes: the panel that asked has gone and the application before it has the focus
// back by then. When the clipboard does not take the write no key is posted: a notification
// (`clipboard_refused_notice`) and a line on standard error say so.
void paste_text(const std::string& text);
void paste_png(const std::string& png);

// Posts `count` backspaces, then `paste_text`.

// Start-up: the desktop's consent to posted keys (a restore token) is kept in the settings
// store under `consent_setting_key`. Main thread.
void keep_consent_in_settings();
inline constexpr const char* consent_setting_key = "desktop.key_consent_token";
inline constexpr const char* clipboard_refused_notice =
    "Gli appunti non hanno accettato il testo: non è stato incollato nulla.";
inline constexpr const char* clipboard_only_notice =
    "Testo copiato negli appunti: incollalo con Ctrl+V (questo desktop non lascia a brumeta premere tasti).";

// Posts `count` backspaces, then `paste_text`.
void backspace_and_paste(std::size_t count, const std::string& text);

// Whether an application class (WM_CLASS) is a terminal emulator that pastes with
// Control+Shift+V. Case-insensitive.
bool is_terminal_class(const std::string& window_class);

// The key stream reports the keys we post like any other. A listener calls this for each
// typed event: true when it is the echo of a key posted here within the last second (a
// backspace is an erase, the paste keystroke a reset), which is then forgotten and must be
// ignored.
bool take_echo(platform::keyboard::Typed typed);

// Tests only: forgets the keys awaiting their echo.
void reset_for_tests();

inline constexpr platform::keyboard::KeyCode key_v = 9;
inline constexpr platform::keyboard::KeyCode key_delete = 51;
inline constexpr std::chrono::milliseconds paste_delay{80};

} // namespace brumeta::paste
