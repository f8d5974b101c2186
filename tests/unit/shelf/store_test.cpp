#include <set>

#include <gtest/gtest.h>

#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta::shelf {
namespace {

namespace fake = platform::fake;

class ShelfTest : public test::AppTest {
  protected:
    std::string listed() {
        std::string out;
        for (const auto& item : call("shelf_list")) {
            out += item.dump() + "\n";
        }
        return out;
    }
};

TEST_F(ShelfTest, FilesAndTextsAreListedNewestFirst) {
    test::exec_sql(
        "INSERT INTO shelf_items (kind, content, created_at) VALUES ('text', 'old', '2020-01-01 00:00:00')");
    EXPECT_EQ(call("shelf_add_files", {{"paths", {"/tmp/a b.txt", "/tmp/\"q\"\nline", "-rf"}}}), nullptr);
    EXPECT_EQ(call("shelf_add_text", {{"text", ""}}), nullptr);
    const auto items = call("shelf_list");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items.back().dump(), R"({"id":1,"kind":"text","content":"old","file_path":null})");
    // Same second: the database's order, but all before the older entry.
    std::multiset<std::string> recent;
    for (std::size_t i = 0; i < 4; ++i) {
        recent.insert(items[i].dump());
    }
    EXPECT_EQ(recent, (std::multiset<std::string>{
                          R"({"id":2,"kind":"file","content":null,"file_path":"/tmp/a b.txt"})",
                          R"({"id":3,"kind":"file","content":null,"file_path":"/tmp/\"q\"\nline"})",
                          R"({"id":4,"kind":"file","content":null,"file_path":"-rf"})",
                          R"({"id":5,"kind":"text","content":"","file_path":null})",
                      }));
}

TEST_F(ShelfTest, DuplicatesRemovalAndClearKeepIdsGrowing) {
    call("shelf_add_files", {{"paths", {"/x", "/x"}}});
    EXPECT_EQ(call("shelf_list").size(), 2u);
    EXPECT_EQ(call("shelf_remove", {{"id", 1}}), nullptr);
    EXPECT_EQ(call("shelf_remove", {{"id", 999}}), nullptr);
    EXPECT_EQ(listed(), "{\"id\":2,\"kind\":\"file\",\"content\":null,\"file_path\":\"/x\"}\n");
    EXPECT_EQ(call("shelf_clear"), nullptr);
    EXPECT_EQ(call("shelf_list"), test::Json::array());
    call("shelf_add_files", {{"paths", test::Json::array()}});
    call("shelf_add_text", {{"text", "t"}});
    EXPECT_EQ(call("shelf_list")[0]["id"], 3);
}

TEST_F(ShelfTest, AFailingInsertKeepsTheEarlierPaths) {
    // A trigger refusing one path stands in for any database failure in the middle of a drop.
    test::exec_sql("CREATE TRIGGER refuse BEFORE INSERT ON shelf_items WHEN NEW.file_path = '/bad' "
                   "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    auto out = invoke("shelf_add_files", {{"paths", {"/a", "/bad", "/c"}}});
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error(), "rifiutato");
    EXPECT_EQ(listed(), "{\"id\":1,\"kind\":\"file\",\"content\":null,\"file_path\":\"/a\"}\n");
}

TEST_F(ShelfTest, UnreadableRowsAreSkipped) {
    test::exec_sql("INSERT INTO shelf_items (kind, content) VALUES ('text', X'0102')");
    call("shelf_add_text", {{"text", "ok"}});
    const auto items = call("shelf_list");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["content"], "ok");
}

TEST_F(ShelfTest, RevealGoesToTheWorkspaceUnchecked) {
    EXPECT_EQ(call("shelf_reveal", {{"path", "/gone/-n \"x\""}}), nullptr);
    EXPECT_EQ(fake::workspace::opened_addresses(), (std::vector<std::string>{"reveal:/gone/-n \"x\""}));
    fake::workspace::fail_open("Nessun gestore");
    EXPECT_EQ(invoke("shelf_reveal", {{"path", "/x"}}).error(), "Nessun gestore");
}

} // namespace
} // namespace brumeta::shelf
