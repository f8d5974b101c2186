#include "text/unicode_text.hpp"

#include <gtest/gtest.h>

namespace brumeta {
namespace {

// The launcher and the emoji search both fold with this one function.
TEST(UnicodeTextTest, LowerCasingIsFullUnicode) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"README.md", "readme.md"},
        {"ÀÉÎÕÜ Straße", "àéîõü straße"},
        {"İstanbul", "i\u0307stanbul"},
        {"ΣΟΦΟΣ", "σοφο\u03c2"},
        {"Straße", "straße"},
        {"ΟΔΟΣ ΟΔΟΣ.", "οδο\u03c2 οδο\u03c2."},
        {"Σ", "σ"},
        {"ΑΣΑ", "ασα"},
        {"\xff"
         "A",
         "\uFFFD"
         "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::lower(c.in), c.out) << c.in;
    }
}

TEST(UnicodeTextTest, FoldingIgnoresCaseAndAccents) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Città", "citta"},           {"CITTÀ", "citta"}, // an accent already apart from its letter
        {"Ærø Straße", "ærø straße"},                     // letters that are not a base and a mark stay
        {"İstanbul", "istanbul"},                         // the dot that lower-casing adds is a mark too
        {"Ὀδυσσεύς", "οδυσσευς"},     {"ﬁle", "ﬁle"},     // a compatibility ligature is not a canonical one
        {"안녕", "안녕"},     {"x\xffY", "x�y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::fold(c.in), c.out) << c.in;
    }
}

TEST(UnicodeTextTest, TrimDropsUnicodeWhiteSpaceOnly) {
    EXPECT_EQ(text::trim(" \t\u00a0x y\u2003\n"), "x y");
    EXPECT_EQ(text::trim("\u200bx"), "\u200bx") << "zero-width space is not white space";
    EXPECT_EQ(text::trim("   "), "");
    EXPECT_EQ(text::trim("x\xa0"), "x\xa0") << "a stray continuation byte stays";
}

TEST(UnicodeTextTest, InvalidUtf8IsReplaced) {
    EXPECT_EQ(text::valid_utf8("ok"), "ok");
    EXPECT_EQ(text::valid_utf8("a\xc3(b"), "a\uFFFD(b");
    EXPECT_EQ(text::valid_utf8("\xed\xa0\x80"), "\uFFFD\uFFFD\uFFFD") << "an encoded surrogate";
}

} // namespace
} // namespace brumeta
