// Percent-encoding by hand: the decoder's rules ("+" as a blank, a short "%" kept literally,
// a "+" sign accepted before one hex digit) are ours and no library matches them.
#include <optional>

#include "scratchpad/tools.hpp"
#include "text/unicode_text.hpp"

namespace brumeta::scratchpad {
namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::optional<unsigned> hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    return std::nullopt;
}

// The two characters after "%" as one byte: hex digits, optionally "+" then one digit.
std::optional<unsigned char> hex_byte(char first, char second) {
    if (first == '+') {
        const auto low = hex_digit(second);
        return low ? std::optional<unsigned char>(static_cast<unsigned char>(*low)) : std::nullopt;
    }
    const auto high = hex_digit(first);
    const auto low = hex_digit(second);
    if (!high || !low) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(*high << 4 | *low);
}

std::string invalid_utf8(std::size_t index) {
    return "UTF-8 non valido: sequenza non valida all'indice " + std::to_string(index);
}

} // namespace

std::string url_encode(std::string_view input) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(input.size());
    for (const char c : input) {
        const auto byte = static_cast<unsigned char>(c);
        if (unreserved(byte)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0x0F]);
        }
    }
    return out;
}

std::expected<std::string, std::string> url_decode(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    const std::size_t n = input.size();
    std::size_t j = 0;
    while (j < n) {
        const char c = input[j];
        if (c == '%' && j + 2 < n) {
            const std::string_view pair = input.substr(j + 1, 2);
            if (const auto bad = text::invalid_utf8_at(pair)) {
                return std::unexpected(invalid_utf8(j + 1 + *bad));
            }
            const auto byte = hex_byte(pair[0], pair[1]);
            if (!byte) {
                return std::unexpected("cifra non valida nella sequenza %" + std::string(pair) +
                                       " all'indice " + std::to_string(j));
            }
            out.push_back(static_cast<char>(*byte));
            j += 3;
            continue;
        }
        out.push_back(c == '+' ? ' ' : c);
        ++j;
    }
    if (const auto bad = text::invalid_utf8_at(out)) {
        return std::unexpected(invalid_utf8(*bad));
    }
    return out;
}

} // namespace brumeta::scratchpad
