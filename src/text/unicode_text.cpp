#include "text/unicode_text.hpp"

#include <utf8proc.h>

namespace brumeta::text {
namespace {

bool is_white_space(utf8proc_int32_t cp) {
    if ((cp >= 0x09 && cp <= 0x0D) || cp == 0x85) {
        return true;
    }
    const auto category = utf8proc_category(cp);
    return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
           category == UTF8PROC_CATEGORY_ZP;
}

// The code point at `pos` and its length; a negative length for an invalid sequence.
utf8proc_ssize_t decode(std::string_view bytes, std::size_t pos, utf8proc_int32_t& cp) {
    return utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(bytes.data() + pos),
                            static_cast<utf8proc_ssize_t>(bytes.size() - pos), &cp);
}

} // namespace

std::string_view trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        utf8proc_int32_t cp = 0;
        const auto len = decode(text, begin, cp);
        if (len <= 0 || !is_white_space(cp)) {
            break;
        }
        begin += static_cast<std::size_t>(len);
    }
    // Walk forward remembering where the last non-blank code point ended: UTF-8 cannot be
    // decoded backwards safely when it may be invalid.
    std::size_t end = begin;
    std::size_t pos = begin;
    while (pos < text.size()) {
        utf8proc_int32_t cp = 0;
        const auto len = decode(text, pos, cp);
        const std::size_t step = len > 0 ? static_cast<std::size_t>(len) : 1;
        if (len <= 0 || !is_white_space(cp)) {
            end = pos + step;
        }
        pos += step;
    }
    return text.substr(begin, end - begin);
}

std::string to_lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        utf8proc_int32_t cp = 0;
        const auto len = decode(text, pos, cp);
        if (len <= 0) {
            out.push_back(text[pos]);
            ++pos;
            continue;
        }
        utf8proc_uint8_t buffer[4];
        const auto written = utf8proc_encode_char(utf8proc_tolower(cp), buffer);
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(written));
        pos += static_cast<std::size_t>(len);
    }
    return out;
}

std::optional<std::size_t> invalid_utf8_at(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        utf8proc_int32_t cp = 0;
        const auto len = decode(bytes, pos, cp);
        if (len <= 0) {
            return pos;
        }
        pos += static_cast<std::size_t>(len);
    }
    return std::nullopt;
}

std::size_t code_point_length(std::string_view bytes, std::size_t pos) {
    utf8proc_int32_t cp = 0;
    const auto len = decode(bytes, pos, cp);
    return len > 0 ? static_cast<std::size_t>(len) : 1;
}

} // namespace brumeta::text
