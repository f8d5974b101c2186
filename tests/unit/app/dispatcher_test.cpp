#include "app/dispatcher.hpp"

#include <gtest/gtest.h>

#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using test::Json;
using test::query_text;

class DispatcherTest : public test::AppTest {};

TEST_F(DispatcherTest, ArgumentErrorsNameTheCommandAndTheArgumentAndTheCommandDoesNotRun) {
    struct Case {
        const char* args;
        const char* error;
    };
    const Case cases[] = {
        {R"({})", "comando set_module_enabled: argomento 'moduleId' mancante"},
        {R"({"module_id":"shelf","enabled":true})",
         "comando set_module_enabled: argomento 'moduleId' mancante"},
        {R"({"moduleid":"shelf","enabled":true})",
         "comando set_module_enabled: argomento 'moduleId' mancante"},
        {R"({"moduleId":"shelf"})", "comando set_module_enabled: argomento 'enabled' mancante"},
        {R"({"moduleId":7,"enabled":true})",
         "comando set_module_enabled: argomento 'moduleId' non valido (atteso stringa)"},
        {R"({"moduleId":"shelf","enabled":1})",
         "comando set_module_enabled: argomento 'enabled' non valido (atteso booleano)"},
        {R"({"moduleId":"shelf","enabled":"yes"})",
         "comando set_module_enabled: argomento 'enabled' non valido (atteso booleano)"},
        {R"(null)", "comando set_module_enabled: argomento 'moduleId' mancante"},
    };
    for (const auto& c : cases) {
        auto result = invoke("set_module_enabled", Json::parse(c.args));
        ASSERT_FALSE(result) << c.args;
        EXPECT_EQ(result.error(), c.error);
    }
    auto result = invoke("shelf_set_hotkey", {{"spec", {{"alt", true}}}});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "comando shelf_set_hotkey: argomento 'spec' non valido (atteso HotkeySpec)");

    EXPECT_EQ(query_text("SELECT count(*) FROM module_state"), "0");
    EXPECT_EQ(query_text("SELECT count(*) FROM app_settings"), "0");
    EXPECT_TRUE(fake::shell::events().empty());
}

TEST_F(DispatcherTest, MembersACommandDoesNotTakeAreIgnored) {
    EXPECT_EQ(call("set_module_enabled",
                   {{"moduleId", "shelf"}, {"enabled", true}, {"module_id", "launcher"}, {"extra", {1, 2}}}),
              Json(nullptr));
    EXPECT_EQ(query_text("SELECT group_concat(module_id) FROM module_state"), "shelf");
    // A command without arguments ignores whatever it is sent.
    EXPECT_EQ(call("list_modules", {{"moduleId", "x"}}), call("list_modules", nullptr));
}

TEST_F(DispatcherTest, OnlyExactCommandNamesAreHandled) {
    for (const char* name : {"List_modules", "list_modules ", "listModules", "", "devhost.tray", "nope"}) {
        EXPECT_FALSE(app::dispatch(name, Json::object()).has_value()) << name;
        EXPECT_FALSE(fake::shell::invoke(name, Json::object()).has_value()) << name;
    }
}

} // namespace
} // namespace brumeta
