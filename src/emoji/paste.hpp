// How the picker types a symbol into the front application: through the paste helpers it
// shares with the clipboard history (src/paste), which tests may replace.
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
// Any thread; back to the shared paste helpers.
void use_shared_paste_helpers();

// Writes `text` to the clipboard now and posts the paste keystroke 20 ms later from the main
// loop, so the caller (the main thread, for a view's command) is not held up meanwhile.
// Failures are not reported.
void paste_text(const std::string& text);

} // namespace brumeta::emoji
