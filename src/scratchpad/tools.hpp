// The scratchpad's text tools: pure functions of their arguments, no state, no I/O.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace brumeta::scratchpad {

// Deepest nesting of arrays and objects the formatter accepts; deeper documents are refused
// before parsing so that neither the parser nor the writer can exhaust the stack.
inline constexpr std::size_t max_json_depth = 512;

// Parses one JSON value and writes it back with sorted keys, two-blank indentation and no
// trailing newline. Fails with the reader's description (line and column).
std::expected<std::string, std::string> json_format(std::string_view input);

// Standard alphabet with "=" padding.
std::string base64_encode(std::string_view input);
// Strict: outer white space is stripped, inner is an error; canonical padding and zero
// trailing bits required; the bytes must be UTF-8.
std::expected<std::string, std::string> base64_decode(std::string_view input);

struct HashResult {
    std::string md5;
    std::string sha1;
    std::string sha256;
};
HashResult hash(std::string_view input);

// Every byte outside A-Z a-z 0-9 - . _ ~ becomes %XX (upper-case hex).
std::string url_encode(std::string_view input);
// %XX to a byte, "+" to a blank, a "%" without two bytes after it kept; the result must be UTF-8.
std::expected<std::string, std::string> url_decode(std::string_view input);

struct RegexMatch {
    std::size_t start; // byte offsets into the input, end exclusive
    std::size_t end;
    std::string text;
};
// All successive non-overlapping matches, empty ones included. Linear time in the input.
std::expected<std::vector<RegexMatch>, std::string> regex_matches(std::string_view pattern,
                                                                  std::string_view input);

} // namespace brumeta::scratchpad
