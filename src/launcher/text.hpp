// Text helpers shared by the launcher's parsers and indexes: Unicode white space, full
// lower-casing and UTF-8 repair.
#pragma once

#include <string>
#include <string_view>

namespace brumeta::launcher::text {

// Drops Unicode white space (the White_Space property) from both ends.
std::string_view trim(std::string_view s);

// Full Unicode lower-casing: one code point may become several (U+0130 gives "i" and a
// combining dot above) and a capital sigma ending a word becomes the final form. Bytes that
// are not valid UTF-8 become U+FFFD.
std::string lower(std::string_view s);

// The text with every byte sequence that is not valid UTF-8 replaced by U+FFFD.
std::string valid_utf8(std::string_view s);

} // namespace brumeta::launcher::text
