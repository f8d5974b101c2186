#include "launcher/calculator.hpp"

#include <string>

#include <gtest/gtest.h>

namespace brumeta::launcher {
namespace {

struct Case {
    const char* text;
    double value;
};

TEST(CalculatorTest, EvaluatesWithPrecedenceAssociativityAndUnaryMinus) {
    const Case cases[] = {
        {"2+3*4", 14},  {"(2+3)*4", 20},
        {"7/2", 3.5},   {"2^0.5", 1.4142135623730951},
        {"42", 42},     {"10-4-3", 3},
        {"8/4/2", 1},   {"2^3^2", 512},
        {"-2^2", 4},    {"2^-2", 0.25},
        {"2^-1^2", 2},  {"2*-3^2", 18},
        {"-(1)^2", 1},  {"--3", 3},
        {"3--3", 6},    {"3+-3", 0},
        {" 2 + 2 ", 4}, {"\u00a02*21\u3000", 42},
        {"(((1", 1},    {"(1+2", 3},
        {"2*(3+4", 14}, {".5+5.", 5.5},
        {"007", 7},     {"0.1+0.2", 0.30000000000000004},
    };
    for (const auto& c : cases) {
        const auto value = calculator::evaluate(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

TEST(CalculatorTest, RejectsWhatIsNotAnExpression) {
    const char* cases[] = {
        "",      "   ", "abc",     "2 + x", "10%",    "3,5",   "1e3",       "sqrt(4)", "+5", "2\t+2",
        "1 000", "2 3", "(1)(2)",  "4)",    "(1))",   "1.2.3", ".",         "1+",      "*2", ")",
        "()",    "1/0", "1/(2-2)", "1/-0",  "10^400", "0^-1",  "(0-8)^0.5", "2×3",     "٣",
    };
    for (const char* text : cases) {
        EXPECT_EQ(calculator::evaluate(text), std::nullopt) << text;
    }
}

TEST(CalculatorTest, HugeNumbersRoundLikeDecimalConversion) {
    const std::string big = "1" + std::string(400, '0');
    EXPECT_EQ(calculator::evaluate("1/" + big), 0.0) << "a divisor that rounds to infinity";
    EXPECT_EQ(calculator::evaluate(big), std::nullopt) << "infinite result";
    EXPECT_EQ(calculator::evaluate("1/0." + std::string(400, '0') + "1"), std::nullopt)
        << "a divisor that rounds to zero";
}

TEST(CalculatorTest, DeepNestingAndLongInputNeitherOverflowNorHang) {
    EXPECT_EQ(calculator::evaluate(std::string(100000, '(') + "1"), 1.0);
    EXPECT_EQ(calculator::evaluate(std::string(100000, '(') + "1" + std::string(100000, ')')), 1.0);
    EXPECT_EQ(calculator::evaluate(std::string(100000, '-') + "1"), 1.0);
    EXPECT_EQ(calculator::evaluate(std::string(100000, '(')), std::nullopt);
    std::string chain = "2";
    for (int i = 0; i < 50000; ++i) {
        chain += "^1";
    }
    EXPECT_EQ(calculator::evaluate(chain), 2.0);
}

} // namespace
} // namespace brumeta::launcher
