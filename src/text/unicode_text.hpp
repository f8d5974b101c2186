// Unicode helpers over UTF-8 text: white space, lower-casing, validation.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brumeta::text {

// Strips Unicode white space (the White_Space property) from both ends.
std::string_view trim(std::string_view text);

// Lower-cases every code point (utf8proc's one-to-one mapping, so U+0130 becomes "i" and a
// final sigma stays σ). Invalid sequences are copied unchanged.
std::string to_lower(std::string_view text);

// The index of the first byte that does not start a valid UTF-8 sequence; nothing when the
// whole text is valid.
std::optional<std::size_t> invalid_utf8_at(std::string_view bytes);

// Byte length of the code point starting at `pos` (1 for an invalid sequence).
std::size_t code_point_length(std::string_view bytes, std::size_t pos);

} // namespace brumeta::text
