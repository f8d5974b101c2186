// A list of entries with their names folded once, ranked against a query under a mutex.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/ranking.hpp"
#include "launcher/usage_store.hpp"
#include "text/unicode_text.hpp"

namespace brumeta::launcher {

template <typename Entry>
class NameIndex {
  public:
    // Folds the names and sorts them outside the lock, then swaps the contents; the old ones
    // are freed after the lock is released, so a search never waits for that.
    void replace(std::vector<Entry> entries, const usage_store::Keys& keys) {
        Contents next;
        next.entries = std::move(entries);
        std::vector<std::string> folded;
        folded.reserve(next.entries.size());
        for (const auto& entry : next.entries) {
            folded.push_back(text::fold(entry.name));
        }
        next.ranker = ranking::Ranker(std::vector<std::string_view>(folded.begin(), folded.end()));
        if (!keys.empty()) {
            std::vector<ranking::Use> uses;
            for (std::size_t i = 0; i < next.entries.size(); ++i) {
                if (const auto key = keys.find(next.entries[i].path); key != keys.end()) {
                    uses.push_back({static_cast<std::uint32_t>(i), key->second});
                }
            }
            next.ranker.set_uses(uses);
        }
        {
            std::scoped_lock lock(mutex_);
            std::swap(contents_, next);
        }
    }

    // Copies of up to `limit` entries matching the query, best first.
    std::vector<Entry> search(std::string_view query, std::size_t limit) {
        const std::string needle = text::fold(query);
        std::vector<Entry> out;
        std::scoped_lock lock(mutex_);
        for (const auto i : contents_.ranker.best(needle, limit)) {
            out.push_back(contents_.entries[i]);
        }
        return out;
    }

    // The frecency of the entries whose path is `path`.
    void set_use(std::string_view path, double key) {
        std::scoped_lock lock(mutex_);
        for (std::size_t i = 0; i < contents_.entries.size(); ++i) {
            if (contents_.entries[i].path == path) {
                contents_.ranker.set_use({static_cast<std::uint32_t>(i), key});
            }
        }
    }

    void clear_uses() {
        std::scoped_lock lock(mutex_);
        contents_.ranker.clear_uses();
    }

  private:
    struct Contents {
        std::vector<Entry> entries;
        ranking::Ranker ranker;
    };
    std::mutex mutex_;
    Contents contents_;
};

} // namespace brumeta::launcher
