// The system clipboard: a change counter, the list of types of the current item, its text and
// PNG data, and writing text or PNG data as the new item.
//
// Any thread. Reads may wait for another application to answer (bounded by a timeout: an
// owner that never answers gives nothing). Writing makes this process the owner; the data is
// served to other applications without blocking the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brumeta::platform::pasteboard {

// Grows by at least one each time another item is put on the clipboard (by anyone).
std::int64_t change_count();

// Calls `notify` each time the change count grows, from now on and in place of any earlier
// callback, on a thread of the platform's (it must return quickly). False when this platform
// cannot tell when the clipboard changes: the caller then has to look at change_count() now
// and then.
bool notify_changes(std::function<void()> notify);

// The type names the current item offers (on X11 the target atom names).
std::vector<std::string> types();

// The item's text, when it offers one.
std::optional<std::string> read_text();

// The item's PNG bytes, when it offers PNG data.
std::optional<std::string> read_png();

// Replaces the clipboard's item by the text.
void write_text(const std::string& text);

// Replaces the clipboard's item by the PNG bytes.
void write_png(const std::string& png);

} // namespace brumeta::platform::pasteboard
