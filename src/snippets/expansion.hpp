// The expander: a thread that listens to every key-down, keeps the typed buffer and replaces
// a typed trigger by its snippet (backspaces, then a paste). Started once per process by the
// module's first synchronisation while enabled; disabling or pausing only makes it ignore keys.
#pragma once

#include <cstdint>

namespace brumeta::snippets::expansion {

// Stored by the module's synchronisation before the stream is started.
void set_enabled(bool enabled);

// Starts the key-stream thread unless it was started before in this process. When the stream
// cannot be opened the thread writes one line and ends; expansion stays off until restart.
void start_tap_once();

// Flips the paused flag (the module's hotkey). Any thread.
void toggle_paused();
bool is_paused();

// One key-down as the stream delivers it (the echoes of our own keystrokes included).
// Key-stream thread; tests call it directly.
void on_key_down(std::uint16_t key_code);

// Tests only: stops and joins the stream thread, empties the buffer, clears every flag.
void reset_for_tests();

} // namespace brumeta::snippets::expansion
