#include "launcher/units.hpp"

#include <array>
#include <charconv>
#include <limits>
#include <utility>
#include <vector>

#include "text/unicode_text.hpp"

namespace brumeta::launcher::units {
namespace {

struct Unit {
    std::string_view name;
    double factor;
};

constexpr std::array length{
    Unit{"m", 1},           Unit{"meter", 1},         Unit{"meters", 1},        Unit{"metri", 1},
    Unit{"km", 1000},       Unit{"kilometer", 1000},  Unit{"kilometers", 1000}, Unit{"chilometri", 1000},
    Unit{"cm", 0.01},       Unit{"centimetri", 0.01}, Unit{"mm", 0.001},        Unit{"millimetri", 0.001},
    Unit{"mi", 1609.344},   Unit{"mile", 1609.344},   Unit{"miles", 1609.344},  Unit{"miglia", 1609.344},
    Unit{"yd", 0.9144},     Unit{"yard", 0.9144},     Unit{"yards", 0.9144},    Unit{"ft", 0.3048},
    Unit{"foot", 0.3048},   Unit{"feet", 0.3048},     Unit{"in", 0.0254},       Unit{"inch", 0.0254},
    Unit{"inches", 0.0254},
};

constexpr std::array weight{
    Unit{"g", 1},        Unit{"gram", 1},        Unit{"grams", 1},        Unit{"grammi", 1},
    Unit{"kg", 1000},    Unit{"kilogram", 1000}, Unit{"kilograms", 1000}, Unit{"chili", 1000},
    Unit{"lb", 453.592}, Unit{"lbs", 453.592},   Unit{"pound", 453.592},  Unit{"pounds", 453.592},
    Unit{"oz", 28.3495}, Unit{"ounce", 28.3495}, Unit{"ounces", 28.3495},
};

constexpr std::array volume{
    Unit{"l", 1},         Unit{"liter", 1},        Unit{"liters", 1},
    Unit{"litri", 1},     Unit{"ml", 0.001},       Unit{"millilitri", 0.001},
    Unit{"gal", 3.78541}, Unit{"gallon", 3.78541}, Unit{"gallons", 3.78541},
};

constexpr std::array data{
    Unit{"b", 1},        Unit{"byte", 1},        Unit{"bytes", 1},          Unit{"kb", 1024},
    Unit{"mb", 1048576}, Unit{"gb", 1073741824}, Unit{"tb", 1099511627776},
};

constexpr std::array currency{
    Unit{"eur", 1.0}, Unit{"usd", 0.92}, Unit{"gbp", 1.17}, Unit{"chf", 1.04}, Unit{"jpy", 0.0061},
};

template <std::size_t N>
std::optional<double> lookup(const std::array<Unit, N>& table, std::string_view name) {
    for (const auto& unit : table) {
        if (unit.name == name) {
            return unit.factor;
        }
    }
    return std::nullopt;
}

enum class Scale { celsius, kelvin, fahrenheit };

std::optional<Scale> temperature(std::string_view name) {
    if (name == "c" || name == "celsius") {
        return Scale::celsius;
    }
    if (name == "k" || name == "kelvin") {
        return Scale::kelvin;
    }
    if (name == "f" || name == "fahrenheit") {
        return Scale::fahrenheit;
    }
    return std::nullopt;
}

double to_celsius(Scale from, double v) {
    switch (from) {
    case Scale::kelvin:
        return v + -273.15;
    case Scale::fahrenheit:
        return (v + -32.0) * 5.0 / 9.0;
    case Scale::celsius:
        break;
    }
    return v;
}

double from_celsius(Scale to, double c) {
    switch (to) {
    case Scale::kelvin:
        return c + 273.15;
    case Scale::fahrenheit:
        return c * 9.0 / 5.0 + 32.0;
    case Scale::celsius:
        break;
    }
    return c;
}

std::string replace_all(const std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (true) {
        const auto hit = s.find(from, pos);
        if (hit == std::string::npos) {
            out.append(s, pos);
            return out;
        }
        out.append(s, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
}

std::vector<std::string_view> split(std::string_view s, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t pos = 0;
    while (true) {
        const auto hit = s.find(separator, pos);
        if (hit == std::string_view::npos) {
            pieces.push_back(s.substr(pos));
            return pieces;
        }
        pieces.push_back(s.substr(pos, hit - pos));
        pos = hit + separator.size();
    }
}

// Decimal conversion of the number part: an optional "-", digits, at most one ".".
std::optional<double> parse_number(std::string_view s) {
    std::string_view body = s;
    if (!body.empty() && body.front() == '-') {
        body.remove_prefix(1);
    }
    std::size_t dots = 0;
    bool nonzero_integer_part = false;
    for (const char c : body) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return std::nullopt; // a second "-"
        } else if (dots == 0 && c != '0') {
            nonzero_integer_part = true;
        }
    }
    if (dots > 1 || body.size() == dots) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Decimal conversion rounds what is too large to infinity and what is too small to zero.
        const double magnitude = nonzero_integer_part ? std::numeric_limits<double>::infinity() : 0.0;
        return s.front() == '-' ? -magnitude : magnitude;
    }
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

} // namespace

std::optional<double> length_to_meters(std::string_view unit) {
    return lookup(length, unit);
}
std::optional<double> weight_to_grams(std::string_view unit) {
    return lookup(weight, unit);
}
std::optional<double> volume_to_liters(std::string_view unit) {
    return lookup(volume, unit);
}
std::optional<double> data_to_bytes(std::string_view unit) {
    return lookup(data, unit);
}
std::optional<double> currency_to_eur(std::string_view unit) {
    return lookup(currency, unit);
}

std::optional<Conversion> convert(std::string_view input) {
    const std::string lowered = replace_all(text::lower(input), " to ", " in ");
    const auto pieces = split(lowered, " in ");
    if (pieces.size() != 2) {
        return std::nullopt;
    }
    const std::string_view quantity = text::trim(pieces[0]);
    const std::string_view target = text::trim(pieces[1]);

    const auto unit_start = quantity.find_first_not_of("0123456789.-");
    if (unit_start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view source = text::trim(quantity.substr(unit_start));
    const auto value = parse_number(text::trim(quantity.substr(0, unit_start)));
    if (!value) {
        return std::nullopt;
    }

    if (const auto from = temperature(source)) {
        if (const auto to = temperature(target)) {
            return Conversion{std::string(target), from_celsius(*to, to_celsius(*from, *value))};
        }
    }
    using Lookup = std::optional<double> (*)(std::string_view);
    for (const Lookup table : {length_to_meters, weight_to_grams, volume_to_liters, data_to_bytes}) {
        const auto from = table(source);
        const auto to = table(target);
        if (from && to) {
            return Conversion{std::string(target), *value * *from / *to};
        }
    }
    const auto from = currency_to_eur(source);
    const auto to = currency_to_eur(target);
    if (from && to) {
        return Conversion{upper_ascii(target), *value * *from / *to};
    }
    return std::nullopt;
}

std::string format(const Conversion& conversion) {
    // to_chars, not printf: the desktop may have switched the process to a comma locale.
    char buf[512];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, conversion.value, std::chars_format::fixed, 4);
    std::string out = ec == std::errc() ? std::string(buf, end) : std::string("inf");
    return out + " " + conversion.label;
}

} // namespace brumeta::launcher::units
