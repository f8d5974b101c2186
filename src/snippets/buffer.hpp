// The typed-text buffer of the expander, as a pure function: what one typed event (a character
// of the person's layout, an erase, a reset) does to the buffer.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/keyboard.hpp"

namespace brumeta::snippets {

// Characters (Unicode scalar values) the buffer keeps; a longer trigger never fires.
inline constexpr std::size_t buffer_capacity = 32;

struct Expansion {
    std::size_t backspaces = 0; // the trigger's length in Unicode scalar values
    std::string content;
};

struct Trigger {
    std::string trigger;
    std::string content;
};
using Lookup = std::function<std::optional<Trigger>(const std::string& typed)>;

// One typed event on the UTF-8 buffer: erase removes the last character, reset empties the
// buffer, a character is appended (keeping the last 32) and the buffer is looked up. On a match
// the buffer is emptied and the expansion returned.
std::optional<Expansion> on_typed(std::string& buffer, platform::keyboard::Typed typed, const Lookup& lookup);

} // namespace brumeta::snippets
