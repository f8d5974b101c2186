// Base64 by hand: the decoder's strictness (canonical padding, zero trailing bits, no inner
// white space) and its four kinds of error are our own rules.
#include <array>
#include <cstdint>

#include "scratchpad/tools.hpp"
#include "text/unicode_text.hpp"

namespace brumeta::scratchpad {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> decode_table = [] {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}();

std::string symbol_text(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
        return std::string("'") + c + "'";
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    return std::string("0x") + hex[byte >> 4] + hex[byte & 0x0F];
}

std::string invalid_symbol(char c, std::size_t offset) {
    return "Base64: simbolo non valido " + symbol_text(c) + " all'offset " + std::to_string(offset);
}

} // namespace

std::string base64_encode(std::string_view input) {
    std::string out;
    out.reserve((input.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= input.size(); i += 3) {
        const std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(input[i])) << 16 |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(input[i + 1]))
                                        << 8 |
                                    static_cast<unsigned char>(input[i + 2]);
        out.push_back(alphabet[group >> 18]);
        out.push_back(alphabet[(group >> 12) & 0x3F]);
        out.push_back(alphabet[(group >> 6) & 0x3F]);
        out.push_back(alphabet[group & 0x3F]);
    }
    const std::size_t rest = input.size() - i;
    if (rest > 0) {
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(input[i])) << 16;
        if (rest == 2) {
            group |= static_cast<std::uint32_t>(static_cast<unsigned char>(input[i + 1])) << 8;
        }
        out.push_back(alphabet[group >> 18]);
        out.push_back(alphabet[(group >> 12) & 0x3F]);
        out.push_back(rest == 2 ? alphabet[(group >> 6) & 0x3F] : '=');
        out.push_back('=');
    }
    return out;
}

std::expected<std::string, std::string> base64_decode(std::string_view raw) {
    const std::string_view input = text::trim(raw);
    const std::size_t n = input.size();

    // The padding is the run of "=" at the very end; an "=" anywhere else is a stray symbol.
    std::size_t padding = 0;
    while (padding < n && input[n - 1 - padding] == '=') {
        ++padding;
    }
    const std::size_t data_len = n - padding;
    for (std::size_t i = 0; i < data_len; ++i) {
        if (decode_table[static_cast<unsigned char>(input[i])] < 0) {
            return std::unexpected(invalid_symbol(input[i], i));
        }
    }
    if (n % 4 != 0) {
        return std::unexpected(std::string("Base64: lunghezza non valida"));
    }
    if (padding > 2 || (padding > 0 && data_len % 4 + padding != 4)) {
        return std::unexpected(std::string("Base64: padding non valido"));
    }

    std::string out;
    out.reserve(data_len / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int filled = 0;
    for (std::size_t i = 0; i < data_len; ++i) {
        bits = bits << 6 | static_cast<std::uint32_t>(decode_table[static_cast<unsigned char>(input[i])]);
        filled += 6;
        if (filled >= 8) {
            filled -= 8;
            out.push_back(static_cast<char>((bits >> filled) & 0xFF));
        }
    }
    // Left-over bits of the last symbol must be zero, or two encodings would decode alike.
    if (filled > 0 && (bits & ((1U << filled) - 1)) != 0) {
        const std::size_t last = data_len - 1;
        return std::unexpected("Base64: ultimo simbolo non valido " + symbol_text(input[last]) +
                               " all'offset " + std::to_string(last));
    }
    if (const auto bad = text::invalid_utf8_at(out)) {
        return std::unexpected("UTF-8 non valido: sequenza non valida all'indice " + std::to_string(*bad));
    }
    return out;
}

} // namespace brumeta::scratchpad
