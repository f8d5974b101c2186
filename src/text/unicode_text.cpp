// One rule for white space and one for lower-casing, shared by the launcher, the emoji search and
// the clipboard. utf8proc gives the simple case mapping only; the two code points whose full
// lower-case form differs from the simple one are handled here.
#include "text/unicode_text.hpp"

#include <utf8proc.h>

#include <vector>

namespace brumeta::text {
namespace {

// The code point at `pos` and its length; a negative length for an invalid sequence.
utf8proc_ssize_t decode_at(std::string_view bytes, std::size_t pos, utf8proc_int32_t& cp) {
    return utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(bytes.data() + pos),
                            static_cast<utf8proc_ssize_t>(bytes.size() - pos), &cp);
}

constexpr utf8proc_int32_t replacement = 0xFFFD;

bool is_white_space(utf8proc_int32_t c) {
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) {
        return true;
    }
    const auto category = utf8proc_category(c);
    return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
           category == UTF8PROC_CATEGORY_ZP;
}

// Decodes the whole text; invalid sequences become U+FFFD, one per offending byte.
std::vector<utf8proc_int32_t> decode(std::string_view s) {
    std::vector<utf8proc_int32_t> out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(s.size());
    while (left > 0) {
        utf8proc_int32_t c = 0;
        const auto n = utf8proc_iterate(p, left, &c);
        if (n <= 0) {
            out.push_back(replacement);
            ++p;
            --left;
            continue;
        }
        out.push_back(c);
        p += n;
        left -= n;
    }
    return out;
}

void encode(utf8proc_int32_t c, std::string& out) {
    utf8proc_uint8_t buf[4];
    const auto n = utf8proc_encode_char(c, buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

bool is_cased(utf8proc_int32_t c) {
    return utf8proc_tolower(c) != c || utf8proc_toupper(c) != c || utf8proc_totitle(c) != c;
}

bool is_case_ignorable(utf8proc_int32_t c) {
    const auto category = utf8proc_category(c);
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_ME ||
           category == UTF8PROC_CATEGORY_CF || category == UTF8PROC_CATEGORY_LM ||
           category == UTF8PROC_CATEGORY_SK || c == '\'' || c == '.' || c == ':' || c == 0x00B7 ||
           c == 0x2019;
}

// The Final_Sigma condition: a cased letter before (skipping case-ignorables) and none after.
bool ends_word(const std::vector<utf8proc_int32_t>& cps, std::size_t i) {
    bool before = false;
    for (std::size_t j = i; j-- > 0;) {
        if (is_case_ignorable(cps[j])) {
            continue;
        }
        before = is_cased(cps[j]);
        break;
    }
    if (!before) {
        return false;
    }
    for (std::size_t j = i + 1; j < cps.size(); ++j) {
        if (is_case_ignorable(cps[j])) {
            continue;
        }
        return !is_cased(cps[j]);
    }
    return true;
}

} // namespace

std::string_view trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        utf8proc_int32_t cp = 0;
        const auto len = decode_at(text, begin, cp);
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
        const auto len = decode_at(text, pos, cp);
        const std::size_t step = len > 0 ? static_cast<std::size_t>(len) : 1;
        if (len <= 0 || !is_white_space(cp)) {
            end = pos + step;
        }
        pos += step;
    }
    return text.substr(begin, end - begin);
}

std::string lower(std::string_view s) {
    bool ascii = true;
    for (const char ch : s) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            ascii = false;
            break;
        }
    }
    std::string out;
    out.reserve(s.size());
    if (ascii) {
        for (const char ch : s) {
            out.push_back(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch);
        }
        return out;
    }
    const auto cps = decode(s);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const auto c = cps[i];
        if (c == 0x0130) {
            encode('i', out);
            encode(0x0307, out);
        } else if (c == 0x03A3) {
            encode(ends_word(cps, i) ? 0x03C2 : 0x03C3, out);
        } else {
            encode(utf8proc_tolower(c), out);
        }
    }
    return out;
}

std::string valid_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const auto c : decode(s)) {
        encode(c, out);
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
        const auto len = decode_at(bytes, pos, cp);
        if (len <= 0) {
            return pos;
        }
        pos += static_cast<std::size_t>(len);
    }
    return std::nullopt;
}

bool is_blank(std::string_view text) {
    return trim(text).empty();
}

std::size_t code_point_length(std::string_view bytes, std::size_t pos) {
    utf8proc_int32_t cp = 0;
    const auto len = decode_at(bytes, pos, cp);
    return len > 0 ? static_cast<std::size_t>(len) : 1;
}

void append_code_point(std::string& out, char32_t c) {
    const auto cp = static_cast<utf8proc_int32_t>(c);
    encode(utf8proc_codepoint_valid(cp) ? cp : 0xFFFD, out);
}

std::size_t code_point_count(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0U) != 0x80U) {
            ++n;
        }
    }
    return n;
}

} // namespace brumeta::text
