// What the launcher remembers of the entries opened from it, kept in the store and in both
// indexes at once.
#pragma once

#include <expected>
#include <string>

namespace brumeta::launcher::uses {

// Counts an opening of `path` from the launcher, while ranking by use is on. A failure is
// logged and otherwise ignored: the entry was opened all the same.
void record_open(const std::string& path);

bool ranking_by_use();
// Off forgets every recorded use, in the store and in the indexes.
std::expected<void, std::string> set_ranking_by_use(bool on);

} // namespace brumeta::launcher::uses
