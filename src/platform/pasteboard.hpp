// The system clipboard: a change counter, the list of types of the current item, its text and
// PNG data, and writing text or PNG data as the new item.
//
// Any thread. Reads may wait for another application to answer (bounded by a timeout: an
// owner that never answers gives nothing). Writing makes this process the owner; the data is
// served to other applications without blocking the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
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

// An item whose data goes past the reader's limit: reading stopped there and nothing of it is kept.
struct TooLarge {};

// What a read gives: the data; nullopt when the item offers no such data or its owner did not
// answer in time; TooLarge when the owner has more than `limit` bytes to give.
using Read = std::expected<std::optional<std::string>, TooLarge>;

// The item's text (UTF-8), when it offers one, up to `limit` bytes.
Read read_text(std::size_t limit);

// The item's PNG bytes, when it offers PNG data, up to `limit` bytes.
Read read_png(std::size_t limit);

// Replaces the clipboard's item by the text; false when the clipboard did not take it (in time).
bool write_text(const std::string& text);

// Replaces the clipboard's item by the PNG bytes; false likewise.
bool write_png(const std::string& png);

} // namespace brumeta::platform::pasteboard
