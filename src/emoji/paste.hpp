// How the picker types a symbol into the front application. The operations are the shared
// paste helpers of the clipboard module, installed once at start-up; until they are, a pick
// is counted but nothing is typed.
#pragma once

#include <functional>
#include <string>

namespace brumeta::emoji {

struct PasteOps {
    // Replaces the clipboard's contents with a plain text.
    std::function<void(const std::string& text)> write_text;
    // Posts the paste keystroke to the application that has the keyboard focus.
    std::function<void()> synthesize_paste;
};

// Any thread; replaces the previous operations.
void set_paste_ops(PasteOps ops);

// Writes `text` to the clipboard, waits 20 ms, posts the paste keystroke. Failures are not
// reported. Blocks the caller for the wait.
void paste_text(const std::string& text);

} // namespace brumeta::emoji
