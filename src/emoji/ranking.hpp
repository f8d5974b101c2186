// Search and ranking of the symbol table: pure, counts come from the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brumeta::emoji {

inline constexpr std::size_t max_results = 30;

struct EmojiResult {
    std::string emoji;
    std::int64_t use_count;
};

// Rows whose keywords contain the trimmed, lower-cased query (all rows for an empty one), in
// table order, then stably sorted by `use_count` (highest first) and cut to 30.
std::vector<EmojiResult> search(std::string_view query,
                                const std::function<std::int64_t(std::string_view symbol)>& use_count);

} // namespace brumeta::emoji
