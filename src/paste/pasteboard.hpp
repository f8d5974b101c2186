// Writing to the system clipboard, shared by the clipboard history, the snippet expander and
// the emoji picker. Any thread; failures are not reported. The previous contents are not
// saved or restored.
#pragma once

#include <string>

namespace brumeta::pasteboard {

// Replaces the clipboard's contents by the text.
void write_text(const std::string& text);

// Replaces the clipboard's contents by PNG data.
void write_png(const std::string& png);

} // namespace brumeta::pasteboard
