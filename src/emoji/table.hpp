// The picker's fixed symbol table, in ranking tie-break order.
#pragma once

#include <span>
#include <string_view>

namespace brumeta::emoji {

struct Entry {
    std::string_view symbol;   // one or more code points, variation selectors included
    std::string_view keywords; // lower-case words separated by single blanks
};

std::span<const Entry> table();

} // namespace brumeta::emoji
