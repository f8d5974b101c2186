// The typed-text buffer of the expander, as pure functions: the key table (US ANSI layout
// without Shift, by macOS key code) and what one key-down does to the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace brumeta::snippets {

inline constexpr std::size_t buffer_capacity = 32;
inline constexpr std::uint16_t key_delete = 51;

// The character of a key code, or nothing for keys outside the table.
std::optional<char> key_char(std::uint16_t key_code);

struct Expansion {
    std::size_t backspaces = 0; // the trigger's length in Unicode scalar values
    std::string content;
};

struct Trigger {
    std::string trigger;
    std::string content;
};
using Lookup = std::function<std::optional<Trigger>(const std::string& typed)>;

// One key-down: Delete removes the last character, a key outside the table empties the
// buffer, a mapped key is appended (keeping the last 32) and the buffer is looked up. On a
// match the buffer is emptied and the expansion returned.
std::optional<Expansion> on_key(std::string& buffer, std::uint16_t key_code, const Lookup& lookup);

} // namespace brumeta::snippets
