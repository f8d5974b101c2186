#include "db/settings.hpp"

#include <gtest/gtest.h>

#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

using test::exec_sql;
using test::query_text;

class SettingsTest : public test::DatabaseTest {};

TEST_F(SettingsTest, AKeyThatWasNeverWrittenReadsAsNothing) {
    EXPECT_EQ(db::read_setting("shelf.hotkey"), std::nullopt);
    ASSERT_TRUE(db::write_setting("shelf.hotkey", "x"));
    EXPECT_EQ(db::read_setting("Shelf.hotkey"), std::nullopt);
}

TEST_F(SettingsTest, ValuesReadBackExactlyAsWritten) {
    for (const std::string value : {"", "25", R"({"alt":true,"key":"KeyV"})", "it's \"quoted\"; DROP TABLE x",
                                    "a\nb\tc", "Emoji & Simboli \u00e8 \u20ac \U0001F600"}) {
        ASSERT_TRUE(db::write_setting("k", value)) << value;
        EXPECT_EQ(db::read_setting("k"), value);
    }
}

TEST_F(SettingsTest, WritingAKeyTwiceLeavesOneRowWithTheSecondValue) {
    ASSERT_TRUE(db::write_setting("pomodoro.focus_minutes", "25"));
    ASSERT_TRUE(db::write_setting("pomodoro.focus_minutes", "50"));
    EXPECT_EQ(
        query_text("SELECT count(*) || ':' || value FROM app_settings WHERE key = 'pomodoro.focus_minutes'"),
        "1:50");
    EXPECT_EQ(db::read_setting("pomodoro.focus_minutes"), "50");
}

TEST_F(SettingsTest, SqliteErrorsReadAsNothingAndFailWritesWithSqlitesText) {
    ASSERT_TRUE(db::write_setting("k", "v"));
    exec_sql("DROP TABLE app_settings");
    EXPECT_EQ(db::read_setting("k"), std::nullopt);
    auto written = db::write_setting("k", "v");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "no such table: app_settings");
}

} // namespace
} // namespace brumeta
