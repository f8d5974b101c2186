#include <re2/re2.h>

#include "scratchpad/tools.hpp"
#include "text/unicode_text.hpp"

namespace brumeta::scratchpad {

std::expected<std::vector<RegexMatch>, std::string> regex_matches(std::string_view pattern,
                                                                  std::string_view input) {
    RE2::Options options;
    options.set_log_errors(false);
    const RE2 re(re2::StringPiece(pattern.data(), pattern.size()), options);
    if (!re.ok()) {
        return std::unexpected(re.error());
    }
    const re2::StringPiece text(input.data(), input.size());
    std::vector<RegexMatch> matches;
    std::size_t pos = 0;
    while (pos <= input.size()) {
        re2::StringPiece found;
        if (!re.Match(text, pos, input.size(), RE2::UNANCHORED, &found, 1)) {
            break;
        }
        const auto start = static_cast<std::size_t>(found.data() - input.data());
        const std::size_t end = start + found.size();
        matches.push_back({.start = start, .end = end, .text = std::string(found.data(), found.size())});
        if (end > start) {
            pos = end;
        } else if (end < input.size()) {
            // Step over one whole code point so an empty match never splits a character.
            pos = end + text::code_point_length(input, end);
        } else {
            break;
        }
    }
    return matches;
}

} // namespace brumeta::scratchpad
