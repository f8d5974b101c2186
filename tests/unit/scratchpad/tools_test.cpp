#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "scratchpad/tools.hpp"
#include "support/core_fixture.hpp"

namespace brumeta::scratchpad {
namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

TEST(JsonFormat, SortsKeysAndWritesThePrettyForm) {
    const TextCase cases[] = {
        {R"({"b":1,"a":[1,2],"c":{}})", "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": 1,\n  \"c\": {}\n}"},
        {"  42 ", "42"},
        {R"("tè")", R"("tè")"},
        {R"({"a10":1,"a2":2,"B":3,"k":1,"k":[]})",
         "{\n  \"B\": 3,\n  \"a10\": 1,\n  \"a2\": 2,\n  \"k\": []\n}"},
        {"[2.50, 1e2, -9223372036854775808, 18446744073709551615]",
         "[\n  2.5,\n  100.0,\n  -9223372036854775808,\n  18446744073709551615\n]"},
        {R"(["q\"b\\s\u0001\t/é"])", "[\n  \"q\\\"b\\\\s\\u0001\\t/é\"\n]"},
    };
    for (const auto& c : cases) {
        auto out = json_format(c.input);
        ASSERT_TRUE(out) << c.input << ": " << out.error();
        EXPECT_EQ(*out, c.expected) << c.input;
    }
}

TEST(JsonFormat, WritesFractionsInTheirShortestRoundTripForm) {
    // 170121.127708 came out as 170121.12770800001 from the library's own writer.
    const TextCase cases[] = {
        {"170121.127708", "170121.127708"},
        {"1e2", "100.0"},
        {"-0.0", "-0.0"},
        {"0.1", "0.1"},
        {"0.00012", "0.00012"},
        {"1.5e-5", "1.5e-05"},
        {"1e16", "1e+16"},
        {"123456789012345.6", "123456789012345.6"},
        {"4.9e-324", "5e-324"},
        {"1.7976931348623157e308", "1.7976931348623157e+308"},
    };
    for (const auto& c : cases) {
        auto out = json_format(c.input);
        ASSERT_TRUE(out) << c.input << ": " << out.error();
        EXPECT_EQ(*out, c.expected) << c.input;
    }
}

TEST(JsonFormat, RandomDoublesReadBackExactlyAndHaveNoShorterForm) {
    std::mt19937_64 bits(20261217);
    for (int i = 0; i < 4000; ++i) {
        const auto value = std::bit_cast<double>(bits());
        if (!std::isfinite(value)) {
            continue;
        }
        char input[64];
        std::snprintf(input, sizeof input, "%.17e", value);
        auto out = json_format(input);
        ASSERT_TRUE(out) << input << ": " << out.error();
        ASSERT_EQ(std::strtod(out->c_str(), nullptr), value) << input << " -> " << *out;
        // Significant digits written, without sign, leading zeros, point and exponent.
        std::string digits;
        for (const char c : out->substr(0, out->find('e'))) {
            if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) {
                digits += c;
            }
        }
        while (digits.size() > 1 && digits.back() == '0') {
            digits.pop_back();
        }
        if (digits.size() > 1) {
            char shorter[64];
            std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(digits.size()) - 2, value);
            EXPECT_NE(std::strtod(shorter, nullptr), value) << *out << " could be " << shorter;
        }
    }
}

TEST(JsonFormat, ReportsTheReadersErrorWithItsPosition) {
    for (const std::string input : {"", "[1,2,]", "{} x", "\"\xff\""}) {
        auto out = json_format(input);
        ASSERT_FALSE(out) << input;
        EXPECT_NE(out.error().find("parse error"), std::string::npos) << out.error();
    }
    EXPECT_NE(json_format("{\n  \"a\": tru }").error().find("line 2"), std::string::npos);
}

TEST(JsonFormat, RefusesHugeNestingWithoutExhaustingTheStack) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    auto out = json_format(deep);
    ASSERT_FALSE(out);
    EXPECT_NE(out.error().find("512"), std::string::npos);
    // Brackets inside strings do not count.
    EXPECT_TRUE(json_format("\"" + std::string(100000, '[') + "\""));
    const std::string at_limit = std::string(max_json_depth, '[') + std::string(max_json_depth, ']');
    EXPECT_TRUE(json_format(at_limit));
}

TEST(Base64, EncodesWithPadding) {
    const TextCase cases[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"é€", "w6nigqw="}};
    for (const auto& c : cases) {
        EXPECT_EQ(base64_encode(c.input), c.expected);
        auto back = base64_decode(c.expected);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, c.input);
    }
}

TEST(Base64, DecodesStrictlyWithFourKindsOfError) {
    EXPECT_EQ(base64_decode(" \n\tYWJj\r\n\u3000").value_or("<error>"), "abc");
    const TextCase failures[] = {
        {"YWJ", "lunghezza non valida"},
        {"YW Jj", "simbolo non valido ' ' all'offset 2"},
        {"YW=j", "simbolo non valido '=' all'offset 2"},
        {"YWJj\x01YWI=", "simbolo non valido 0x01 all'offset 4"},
        {"YQ===", "lunghezza non valida"},
        {"Y===", "padding non valido"},
        {"====", "padding non valido"},
        {"YR==", "ultimo simbolo non valido 'R' all'offset 1"},
        {"YWJ=YWJj", "simbolo non valido '=' all'offset 3"},
        {"/w==", "UTF-8 non valido: sequenza non valida all'indice 0"},
    };
    for (const auto& c : failures) {
        auto out = base64_decode(c.input);
        ASSERT_FALSE(out) << c.input;
        EXPECT_NE(out.error().find(c.expected), std::string::npos) << c.input << " -> " << out.error();
    }
}

TEST(Hash, GivesTheThreeDigestsInLowerCaseHex) {
    const HashResult empty = hash("");
    EXPECT_EQ(empty.md5, "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(empty.sha1, "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(empty.sha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const HashResult abc = hash("abc");
    EXPECT_EQ(abc.md5, "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(abc.sha1, "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(abc.sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Url, EncodesEveryReservedByte) {
    EXPECT_EQ(url_encode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(url_encode("AZaz09-._~+"), "AZaz09-._~%2B");
    EXPECT_EQ(url_encode(""), "");
}

TEST(Url, DecodesAndKeepsAShortPercentLiterally) {
    const TextCase cases[] = {
        {"a+b%20c", "a b c"}, {"%4", "%4"},    {"100%", "100%"},
        {"%+9x", "\tx"},      {"%C3%A9", "é"}, {"%41%4a", "AJ"},
    };
    for (const auto& c : cases) {
        auto out = url_decode(c.input);
        ASSERT_TRUE(out) << c.input << ": " << out.error();
        EXPECT_EQ(*out, c.expected);
    }
    const TextCase failures[] = {
        {"%zz", "cifra non valida"},
        {"%-1x", "cifra non valida"},
        {"%C3", "UTF-8 non valido: sequenza non valida all'indice 0"},
        {"ab%FF", "all'indice 2"},
        {"%\xC3\xA9x", "cifra non valida"},
        {"%\xFF\xFFx", "UTF-8 non valido"},
    };
    for (const auto& c : failures) {
        auto out = url_decode(c.input);
        ASSERT_FALSE(out) << c.input;
        EXPECT_NE(out.error().find(c.expected), std::string::npos) << c.input << " -> " << out.error();
    }
}

std::string spans(const std::vector<RegexMatch>& matches) {
    std::string out;
    for (const auto& m : matches) {
        out += "[" + std::to_string(m.start) + "," + std::to_string(m.end) + ")" + m.text + " ";
    }
    return out;
}

TEST(Regex, ReportsByteOffsetsEmptyMatchesAndLeftmostFirst) {
    struct Case {
        std::string pattern;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {R"(\d+)", "a1b22", "[1,2)1 [3,5)22 "},
        {R"(\d)", "é1", "[2,3)1 "},
        {"a*", "baaaéa", "[0,0) [1,4)aaa [4,4) [6,7)a [7,7) "},
        {"a|ab", "ab", "[0,1)a "},
        {"x", "banana", ""},
        {"^a", "aaa", "[0,1)a "},
        {"", "é", "[0,0) [2,2) "},
    };
    for (const auto& c : cases) {
        auto out = regex_matches(c.pattern, c.input);
        ASSERT_TRUE(out) << c.pattern << ": " << out.error();
        EXPECT_EQ(spans(*out), c.expected) << c.pattern << " on " << c.input;
    }
}

TEST(Regex, ReturnsTheEnginesCompileError) {
    auto out = regex_matches("(abc", "abc");
    ASSERT_FALSE(out);
    EXPECT_NE(out.error().find("missing )"), std::string::npos) << out.error();
}

TEST(Regex, HostilePatternCompletesOnALongInput) {
    // Catastrophic for a backtracking engine: nested quantifiers and a failing tail.
    const std::string input = std::string(100000, 'a') + "!";
    auto out = regex_matches("(a+)+$", input);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->empty());
}

class ScratchpadCommands : public test::AppTest {};

TEST_F(ScratchpadCommands, AnswerThroughTheCommandSurface) {
    EXPECT_EQ(call("scratchpad_regex_test", {{"pattern", "a"}, {"input", "banana"}}),
              test::Json::parse(R"([{"start":1,"end":2,"text":"a"},{"start":3,"end":4,"text":"a"},)"
                                R"({"start":5,"end":6,"text":"a"}])"));
    EXPECT_EQ(
        call("scratchpad_hash", {{"input", "abc"}}).dump(),
        R"({"md5":"900150983cd24fb0d6963f7d28e17f72","sha1":"a9993e364706816aba3e25717850c26c9cd0d89d",)"
        R"("sha256":"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"})");
    EXPECT_EQ(call("scratchpad_base64_encode", {{"input", "abc"}}), "YWJj");
    EXPECT_EQ(invoke("scratchpad_url_decode", {{"input", "%zz"}}).error().substr(0, 16), "cifra non valida");
    EXPECT_EQ(call("scratchpad_json_format", {{"input", "[]"}}), "[]");
    EXPECT_FALSE(invoke("scratchpad_json_format", test::Json::object()));
}

} // namespace
} // namespace brumeta::scratchpad
