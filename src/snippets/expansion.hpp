// The expander: a thread that listens to what is typed everywhere, keeps the typed buffer and replaces
// a typed trigger by its snippet (backspaces, then a paste). Started once per process by the
// module's first synchronisation while enabled; disabling or pausing only makes it ignore keys.
#pragma once

#include "platform/keyboard.hpp"

namespace brumeta::snippets::expansion {

// Stored by the module's synchronisation before the stream is started.
void set_enabled(bool enabled);

// Starts the key-stream thread unless it was started before in this process. When the stream
// cannot be opened the thread writes one line and ends; expansion stays off until restart.
void start_tap_once();

// Flips the paused flag (the module's hotkey). Any thread.
void toggle_paused();
bool is_paused();

// One typed event as the stream delivers it, our own keystrokes' echoes already left out.
// Key-stream thread; tests call it directly.
void on_typed(platform::keyboard::Typed typed);

// Tests only: stops and joins the stream thread, empties the buffer, clears every flag.
void reset_for_tests();

} // namespace brumeta::snippets::expansion
