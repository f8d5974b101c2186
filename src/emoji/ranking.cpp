#include "emoji/ranking.hpp"

#include <algorithm>

#include "emoji/table.hpp"
#include "text/unicode_text.hpp"

namespace brumeta::emoji {

std::vector<EmojiResult> search(std::string_view query,
                                const std::function<std::int64_t(std::string_view symbol)>& use_count) {
    const std::string needle = text::lower(text::trim(query));
    std::vector<EmojiResult> out;
    for (const Entry& entry : table()) {
        if (needle.empty() || entry.keywords.find(needle) != std::string_view::npos) {
            out.push_back({.emoji = std::string(entry.symbol), .use_count = use_count(entry.symbol)});
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const EmojiResult& a, const EmojiResult& b) { return a.use_count > b.use_count; });
    if (out.size() > max_results) {
        out.resize(max_results);
    }
    return out;
}

} // namespace brumeta::emoji
