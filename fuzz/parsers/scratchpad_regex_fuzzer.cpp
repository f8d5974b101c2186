// The scratchpad's regex test: the input's first line is the pattern, the rest the text. Matches
// lie inside the text, in order, without overlapping, and each carries its own bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scratchpad/tools.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const auto newline = all.find('\n');
    const std::string_view pattern = all.substr(0, newline);
    const std::string_view input =
        newline == std::string_view::npos ? std::string_view() : all.substr(newline + 1);
    auto matches = brumeta::scratchpad::regex_matches(pattern, input);
    if (!matches) {
        if (matches.error().empty()) {
            std::abort();
        }
        return 0;
    }
    std::size_t previous_end = 0;
    for (const auto& m : *matches) {
        if (m.start < previous_end || m.end < m.start || m.end > input.size() ||
            m.text != input.substr(m.start, m.end - m.start)) {
            std::abort();
        }
        previous_end = m.end;
    }
    return 0;
}
