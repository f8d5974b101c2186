// Conversions typed into the launcher: "10 km in mi", "100 usd to eur", "0 c to f".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brumeta::launcher::units {

struct Conversion {
    std::string label; // the target unit as typed, lower-cased; a currency code upper-cased
    double value;
};

// The converted quantity, or nothing for anything that is not "<number><unit> in|to <unit>"
// with two units of the same kind.
std::optional<Conversion> convert(std::string_view text);

// Factor of a unit name (lower case, exact) relative to its table's base unit.
std::optional<double> length_to_meters(std::string_view unit);
std::optional<double> weight_to_grams(std::string_view unit);
std::optional<double> volume_to_liters(std::string_view unit);
std::optional<double> data_to_bytes(std::string_view unit);
std::optional<double> currency_to_eur(std::string_view unit);

// The value with exactly four decimals, a space and the label ("6.2137 mi").
std::string format(const Conversion& conversion);

} // namespace brumeta::launcher::units
