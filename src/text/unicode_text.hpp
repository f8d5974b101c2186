// Unicode helpers over UTF-8 text: white space, lower-casing, validation. The one place these
// rules live: the launcher, the emoji search and the clipboard's blank test all use them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brumeta::text {

// Strips Unicode white space (the White_Space property) from both ends.
std::string_view trim(std::string_view text);

// True when the text is empty or only Unicode white space (NBSP, ideographic space, …).
bool is_blank(std::string_view text);

// Full Unicode lower-casing: one code point may become several (U+0130 gives "i" and a
// combining dot above) and a capital sigma ending a word becomes the final form; "ß" stays.
// Bytes that are not valid UTF-8 become U+FFFD.
std::string lower(std::string_view text);

// The text with every byte sequence that is not valid UTF-8 replaced by U+FFFD.
std::string valid_utf8(std::string_view text);

// The index of the first byte that does not start a valid UTF-8 sequence; nothing when the
// whole text is valid.
std::optional<std::size_t> invalid_utf8_at(std::string_view bytes);

// Byte length of the code point starting at `pos` (1 for an invalid sequence).
std::size_t code_point_length(std::string_view bytes, std::size_t pos);

// Appends one Unicode scalar value in UTF-8; anything else (a surrogate, beyond U+10FFFF) is
// appended as U+FFFD.
void append_code_point(std::string& out, char32_t c);

// The number of code points in valid UTF-8 text.
std::size_t code_point_count(std::string_view text);

} // namespace brumeta::text
