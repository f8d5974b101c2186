#include "command/args.hpp"

#include <gtest/gtest.h>

namespace brumeta::command {
namespace {

Json parse(const char* text) {
    return Json::parse(text);
}

TEST(ArgsTest, IntegersAreSigned64BitJsonIntegersOnly) {
    struct Case {
        const char* args;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {R"({"id":25})", 25},
        {R"({"id":0})", 0},
        {R"({"id":-1})", -1},
        {R"({"id":9223372036854775807})", INT64_MAX},
        {R"({"id":-9223372036854775808})", INT64_MIN},
        {R"({"id":25.5})", std::nullopt},
        {R"({"id":-0.5})", std::nullopt},
        {R"({"id":9223372036854775808})", std::nullopt},
        {R"({"id":18446744073709551615})", std::nullopt},
        {R"({"id":18446744073709551616})", std::nullopt},
        {R"({"id":-9223372036854775809})", std::nullopt},
        {R"({"id":1e300})", std::nullopt},
        {R"({"id":"25"})", std::nullopt},
        {R"({"id":true})", std::nullopt},
        {R"({"id":null})", std::nullopt},
        {R"({"id":[25]})", std::nullopt},
    };
    for (const auto& c : cases) {
        auto value = Reader("clipboard_delete", parse(c.args)).integer("id");
        if (c.value) {
            ASSERT_TRUE(value) << c.args << ": " << value.error();
            EXPECT_EQ(*value, *c.value) << c.args;
        } else {
            ASSERT_FALSE(value) << c.args << " read as " << *value;
            EXPECT_EQ(value.error(),
                      "comando clipboard_delete: argomento 'id' non valido (atteso intero a 64 bit)")
                << c.args;
        }
    }
}

TEST(ArgsTest, EveryKindOfArgumentNamesTheCommandAndTheArgumentWhenMissingOrOfTheWrongType) {
    struct Case {
        const char* args;
        std::function<std::optional<std::string>(const Reader&)> read;
        const char* error;
    };
    auto err = [](auto result) -> std::optional<std::string> {
        return result ? std::nullopt : std::optional(result.error());
    };
    const Case cases[] = {
        {R"({})", [&](const Reader& r) { return err(r.string("query")); },
         "comando c: argomento 'query' mancante"},
        {R"({"Query":"x"})", [&](const Reader& r) { return err(r.string("query")); },
         "comando c: argomento 'query' mancante"},
        {R"(null)", [&](const Reader& r) { return err(r.string("query")); },
         "comando c: argomento 'query' mancante"},
        {R"([])", [&](const Reader& r) { return err(r.boolean("enabled")); },
         "comando c: argomento 'enabled' mancante"},
        {R"({"query":5})", [&](const Reader& r) { return err(r.string("query")); },
         "comando c: argomento 'query' non valido (atteso stringa)"},
        {R"({"query":null})", [&](const Reader& r) { return err(r.string("query")); },
         "comando c: argomento 'query' non valido (atteso stringa)"},
        {R"({"enabled":1})", [&](const Reader& r) { return err(r.boolean("enabled")); },
         "comando c: argomento 'enabled' non valido (atteso booleano)"},
        {R"({"enabled":"true"})", [&](const Reader& r) { return err(r.boolean("enabled")); },
         "comando c: argomento 'enabled' non valido (atteso booleano)"},
        {R"({"spec":{"alt":"yes","key":"KeyV"}})",
         [&](const Reader& r) { return err(r.hotkey_spec("spec")); },
         "comando c: argomento 'spec' non valido (atteso HotkeySpec)"},
        {R"({"spec":{"ctrl":true}})", [&](const Reader& r) { return err(r.hotkey_spec("spec")); },
         "comando c: argomento 'spec' non valido (atteso HotkeySpec)"},
        {R"({"spec":"ctrl+alt+KeyV"})", [&](const Reader& r) { return err(r.hotkey_spec("spec")); },
         "comando c: argomento 'spec' non valido (atteso HotkeySpec)"},
        {R"({"query":[]})", [&](const Reader& r) { return err(r.object("query")); },
         "comando c: argomento 'query' non valido (atteso oggetto)"},
        {R"({"paths":["a",1]})", [&](const Reader& r) { return err(r.string_array("paths")); },
         "comando c: argomento 'paths' non valido (atteso array di stringhe)"},
        {R"({"paths":"a"})", [&](const Reader& r) { return err(r.string_array("paths")); },
         "comando c: argomento 'paths' non valido (atteso array di stringhe)"},
    };
    for (const auto& c : cases) {
        const Json args = parse(c.args);
        EXPECT_EQ(c.read(Reader("c", args)), std::optional<std::string>(c.error)) << c.args;
    }
}

TEST(ArgsTest, WellFormedArgumentsAreReadAndOtherMembersIgnored) {
    const Json args =
        parse(R"({"moduleId":"shelf","enabled":false,"spec":{"key":"KeyS","meta":true,"label":"x"},
                                "query":{},"paths":[],"extra":{"deep":[1,2]}})");
    Reader r("c", args);
    EXPECT_EQ(r.string("moduleId"), "shelf");
    EXPECT_EQ(r.boolean("enabled"), false);
    EXPECT_EQ(r.hotkey_spec("spec"), (HotkeySpec{false, false, false, true, "KeyS"}));
    EXPECT_EQ(r.object("query"), Json::object());
    EXPECT_EQ(r.string_array("paths"), std::vector<std::string>{});
}

} // namespace
} // namespace brumeta::command
