// A list of entries with their names lower-cased once, searched by substring under a mutex.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "text/unicode_text.hpp"

namespace brumeta::launcher {

template <typename Entry>
class NameIndex {
  public:
    // Lower-cases the names outside the lock, then swaps the contents; the old ones are freed
    // after the lock is released, so a search never waits for that.
    void replace(std::vector<Entry> entries) {
        std::vector<std::string> lowered;
        lowered.reserve(entries.size());
        for (const auto& e : entries) {
            lowered.push_back(text::lower(e.name));
        }
        {
            std::scoped_lock lock(mutex_);
            entries_.swap(entries);
            lowered_.swap(lowered);
        }
    }

    // Copies of the first `limit` entries whose lower-cased name contains the lower-cased query.
    std::vector<Entry> search(std::string_view query, std::size_t limit) {
        const std::string needle = text::lower(query);
        std::vector<Entry> out;
        std::scoped_lock lock(mutex_);
        for (std::size_t i = 0; i < entries_.size() && out.size() < limit; ++i) {
            if (lowered_[i].find(needle) != std::string::npos) {
                out.push_back(entries_[i]);
            }
        }
        return out;
    }

  private:
    std::mutex mutex_;
    std::vector<Entry> entries_;
    std::vector<std::string> lowered_;
};

} // namespace brumeta::launcher
