// The order of the launcher's matches: how well the name matches the query, then how often and
// how lately the entry was opened from the launcher, then the name alphabetically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumeta::launcher::ranking {

// How a folded name holds a folded query, best first.
enum class Match : std::uint8_t { whole, prefix, word, inside, none };

// A word starts at the beginning of the name and after any ASCII character that is neither a
// letter nor a digit ("foto-mare.jpg": "mare", "jpg").
Match match(std::string_view name, std::string_view query);

// A use counts for half after this long.
inline constexpr double half_life_seconds = 30.0 * 24 * 60 * 60;

// An entry's frecency as one number: log2 of the sum, over its uses, of 2^(time of use in
// half-lives). The decayed score at any moment is 2^(key - now in half-lives), so two keys
// compare as their scores do at every moment and a stored key never needs refreshing.
// `key` is the entry's key so far (nothing before its first use); `seconds` the time of the use
// since the epoch.
double add_use(std::optional<double> key, double seconds);

struct Use {
    std::uint32_t entry;
    double key;
};

class Ranker {
  public:
    Ranker() = default;
    // One folded name per entry; the ranker keeps its own copy, laid out in alphabetical order.
    explicit Ranker(const std::vector<std::string_view>& names);

    // Sets an entry's frecency (an entry outside the list is left alone).
    void set_use(Use use);
    // Sets the frecency of many entries at once (an index being built).
    void set_uses(const std::vector<Use>& uses);
    void clear_uses();

    // Up to `limit` entries matching the folded, non-empty query, best first.
    std::vector<std::uint32_t> best(std::string_view query, std::size_t limit) const;

  private:
    std::string_view name_at(std::size_t position) const;
    // False when no name has a word (after its first) starting with the query's first bytes.
    bool may_start_word(std::string_view query) const;

    // The folded names in alphabetical order, each followed by a NUL; equal names in entry order.
    std::string text_;
    std::vector<std::size_t> starts_;              // by position in that order, one more at the end
    std::vector<std::uint32_t> alphabetical_;      // entry at each position
    std::vector<std::uint32_t> position_;          // position of each entry
    std::vector<std::uint64_t> word_starts_;       // a bit per hashed beginning of a word
    bool before(const Use& a, const Use& b) const; // the order of uses_
    std::vector<Use> uses_;                        // most frecent first; equal keys by position
    std::vector<bool> used_;                       // by entry
};

} // namespace brumeta::launcher::ranking
