// Uses nlohmann's plain `json`, whose objects are std::map: keys come out sorted byte by byte
// and a repeated key keeps its last value, which is what the formatter promises. The writer
// is our own only for the layout around numbers: nlohmann's Grisu2 does not always find the
// shortest digits that read back to the same double, std::to_chars does.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "scratchpad/tools.hpp"

namespace brumeta::scratchpad {
namespace {

// Nesting depth of the document, counting brackets outside strings; stops early once the
// limit is passed.
bool nesting_within_limit(std::string_view input) {
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : input) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_json_depth) {
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

// nlohmann's notation around the digits: plain decimals while the decimal point falls within
// 15 places, "0.000ddd" down to four leading zeros, otherwise d.ddde+XX (two exponent digits at
// least); an integral value keeps ".0" so that it still reads as a fraction.
void append_fraction_number(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view text(buf, static_cast<std::size_t>(written.ptr - buf));
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const auto e_at = text.find('e');
    std::string digits(text.substr(0, e_at));
    std::erase(digits, '.');
    int exponent = 0;
    const auto exponent_text = text.substr(e_at + 1);
    // to_chars writes "+05" or "-05"; from_chars takes no plus sign.
    const auto* first = exponent_text.data() + (exponent_text.front() == '+' ? 1 : 0);
    std::from_chars(first, exponent_text.data() + exponent_text.size(), exponent);
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1; // where the decimal point falls, counted from the first digit
    constexpr int min_exp = -4;
    constexpr int max_exp = 15;
    if (k <= n && n <= max_exp) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= max_exp) {
        out += digits.substr(0, static_cast<std::size_t>(n));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (min_exp < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        out += digits.front();
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        const int e = n - 1;
        out += e < 0 ? "e-" : "e+";
        const auto magnitude = std::to_string(std::abs(e));
        if (magnitude.size() < 2) {
            out += '0';
        }
        out += magnitude;
    }
}

void append_scalar(std::string& out, const nlohmann::json& value) {
    if (value.is_number_float()) {
        append_fraction_number(out, value.get<double>());
    } else {
        out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

// Two blanks per level, "key": value, one member or element per line; empty containers stay
// on one line. Depth is bounded by the nesting check done before parsing.
void append_pretty(std::string& out, const nlohmann::json& value, std::size_t indent) {
    const bool is_object = value.is_object();
    if (!is_object && !value.is_array()) {
        append_scalar(out, value);
        return;
    }
    if (value.empty()) {
        out += is_object ? "{}" : "[]";
        return;
    }
    out += is_object ? "{\n" : "[\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) {
            out += ",\n";
        }
        first = false;
        out.append(indent + 2, ' ');
        if (is_object) {
            append_scalar(out, nlohmann::json(it.key()));
            out += ": ";
        }
        append_pretty(out, *it, indent + 2);
    }
    out += '\n';
    out.append(indent, ' ');
    out += is_object ? '}' : ']';
}

} // namespace

std::expected<std::string, std::string> json_format(std::string_view input) {
    if (!nesting_within_limit(input)) {
        return std::unexpected("JSON annidato oltre " + std::to_string(max_json_depth) + " livelli");
    }
    try {
        const auto value = nlohmann::json::parse(input);
        std::string out;
        append_pretty(out, value, 0);
        return out;
    } catch (const nlohmann::json::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

} // namespace brumeta::scratchpad
