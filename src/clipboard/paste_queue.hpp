// The entries a person lined up to paste one after another, in the order they were added. It
// lives as long as the process, not as long as the panel: hiding the panel keeps it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace brumeta::clipboard::paste_queue {

// Adds the entry at the end (an entry may be there more than once).
void add(std::int64_t id);
// The entries from the next to paste to the last.
std::vector<std::int64_t> ids();
// Takes the next entry off the queue; nothing when it is empty.
std::optional<std::int64_t> take_next();
// Drops every occurrence of an entry (it was deleted from the history).
void remove(std::int64_t id);
void clear();

} // namespace brumeta::clipboard::paste_queue
