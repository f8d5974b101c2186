#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hotkeys/hotkey_spec.hpp"
#include "paste/paste.hpp"
#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta::emoji {
namespace {

namespace fake = platform::fake;

class EmojiInsertTest : public test::AppTest {};

TEST_F(EmojiInsertTest, HidesCountsAndPastesTheWholeSymbol) {
    enable("emoji_picker");
    ASSERT_TRUE(fake::hotkeys::press(*HotkeySpec{true, true, false, false, "KeyE"}.to_hotkey()));
    ASSERT_TRUE(fake::shell::windows()["emoji"].visible);

    EXPECT_EQ(call("emoji_insert", {{"emoji", "⚠️"}}), nullptr);
    EXPECT_FALSE(fake::shell::windows()["emoji"].visible);
    EXPECT_EQ(fake::pasteboard::contents().text, "\u26A0\uFE0F");
    EXPECT_EQ(fake::keyboard::posted(),
              (std::vector<fake::keyboard::PostedKey>{{.code = paste::key_v, .command = true}}));
    EXPECT_EQ(test::query_text("SELECT use_count FROM emoji_usage WHERE emoji = '\u26A0\uFE0F'"), "1");
}

TEST_F(EmojiInsertTest, UsesRankTheSearch) {
    EXPECT_EQ(call("emoji_search", {{"query", "LOVE"}}),
              test::Json::parse(R"([{"emoji":"😍","use_count":0},{"emoji":"❤️","use_count":0}])"));
    call("emoji_insert", {{"emoji", "❤️"}});
    EXPECT_EQ(call("emoji_search", {{"query", "love"}}),
              test::Json::parse(R"([{"emoji":"❤️","use_count":1},{"emoji":"😍","use_count":0}])"));
    // A text outside the table is counted and pasted, and no search shows it.
    call("emoji_insert", {{"emoji", "zz"}});
    EXPECT_EQ(test::query_text("SELECT use_count FROM emoji_usage WHERE emoji = 'zz'"), "1");
    EXPECT_EQ(call("emoji_search", {{"query", ""}}).size(), 30u);
}

TEST_F(EmojiInsertTest, DatabaseFailureReportsAndPastesNothing) {
    test::exec_sql("DROP TABLE emoji_usage");
    auto out = invoke("emoji_insert", {{"emoji", "🔥"}});
    ASSERT_FALSE(out);
    EXPECT_NE(out.error().find("emoji_usage"), std::string::npos) << out.error();
    EXPECT_TRUE(fake::keyboard::posted().empty());
    EXPECT_EQ(fake::pasteboard::contents().text, std::nullopt);
    // Counts that cannot be read are 0; the search still answers.
    EXPECT_EQ(call("emoji_search", {{"query", "fire"}}),
              test::Json::parse(R"([{"emoji":"🔥","use_count":0}])"));
}

} // namespace
} // namespace brumeta::emoji
