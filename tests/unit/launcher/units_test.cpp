#include "launcher/units.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace brumeta::launcher {
namespace {

struct Conversion {
    const char* text;
    const char* label;
    double value;
    const char* shown;
};

TEST(UnitsTest, ConvertsWithinEachTable) {
    const Conversion cases[] = {
        {"10 km in mi", "mi", 6.2137119223733395, "6.2137 mi"},
        {"100 USD to EUR", "EUR", 92, "92.0000 EUR"},
        {"100 eur in usd", "USD", 100 / 0.92, "108.6957 USD"},
        {"0 c to f", "f", 32, "32.0000 f"},
        {"100 f in celsius", "celsius", (100.0 - 32.0) * 5.0 / 9.0, "37.7778 celsius"},
        {"0 k in c", "c", -273.15, "-273.1500 c"},
        {"-40 c in f", "f", -40, "-40.0000 f"},
        {"300 kelvin to fahrenheit", "fahrenheit", (300 + -273.15) * 9.0 / 5.0 + 32.0, "80.3300 fahrenheit"},
        {"1 gb in mb", "mb", 1024, "1024.0000 mb"},
        {"1 kg in lbs", "lbs", 1000 / 453.592, "2.2046 lbs"},
        {"5in to cm", "cm", 12.7, "12.7000 cm"},
        {"5 inches to cm", "cm", 12.7, "12.7000 cm"},
        {"10km in m", "m", 10000, "10000.0000 m"},
        {"2 GALLONS IN Litri", "litri", 2 * 3.78541, "7.5708 litri"},
        {"3 chili in grammi", "grammi", 3000, "3000.0000 grammi"},
        {".5 tb in gb", "gb", 512, "512.0000 gb"},
        {"-.5 m in cm", "cm", -50, "-50.0000 cm"},
        {"  10 km   in   m  ", "m", 10000, "10000.0000 m"},
        {"1000 jpy to gbp", "GBP", 1000 * 0.0061 / 1.17, "5.2137 GBP"},
    };
    for (const auto& c : cases) {
        const auto result = units::convert(c.text);
        ASSERT_TRUE(result.has_value()) << c.text;
        EXPECT_EQ(result->label, c.label) << c.text;
        EXPECT_DOUBLE_EQ(result->value, c.value) << c.text;
        EXPECT_EQ(units::format(*result), c.shown) << c.text;
    }
}

TEST(UnitsTest, GivesNothingForUnknownMixedOrMalformedQueries) {
    const char* cases[] = {
        "5 in to cm", // becomes "5 in in cm": "5" has no unit
        "10 km in kg",  "10 km in parsecs", "km in m",       "10 in m",   "1 km in m in cm",
        "1,5 km in m",  "1-2 km in m",      "1.2.3 km in m", "- km in m", "10 metre in m",
        "1 °c in f",    "1 kib in b",       "10 c in m",     "10 km",     "",
        "10 km into m",
    };
    for (const char* text : cases) {
        EXPECT_EQ(units::convert(text), std::nullopt) << text;
    }
}

TEST(UnitsTest, EachTableAnswersOnlyItsOwnNames) {
    EXPECT_EQ(units::length_to_meters("miglia"), 1609.344);
    EXPECT_EQ(units::length_to_meters("kg"), std::nullopt);
    EXPECT_EQ(units::weight_to_grams("oz"), 28.3495);
    EXPECT_EQ(units::volume_to_liters("ml"), 0.001);
    EXPECT_EQ(units::data_to_bytes("tb"), 1099511627776.0);
    EXPECT_EQ(units::currency_to_eur("chf"), 1.04);
    EXPECT_EQ(units::currency_to_eur("CHF"), std::nullopt) << "names are matched lower-case only";
}

TEST(UnitsTest, OverflowingQuantitiesDoNotFail) {
    const auto result = units::convert(std::string(400, '9') + " km in m");
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(std::isinf(result->value));
    EXPECT_EQ(units::convert(std::string(100000, 'x') + " in " + std::string(100000, 'y')), std::nullopt);
}

} // namespace
} // namespace brumeta::launcher
