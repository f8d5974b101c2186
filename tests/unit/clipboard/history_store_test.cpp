#include "clipboard/history_store.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "support/core_fixture.hpp"

namespace brumeta::clipboard::history {
namespace {

class HistoryStoreTest : public test::DatabaseTest {
  protected:
    std::vector<std::string> contents(const std::string& search = "") {
        std::vector<std::string> out;
        auto items = list(search);
        EXPECT_TRUE(items) << items.error();
        for (const auto& item : *items) {
            out.push_back(item.content.value_or("<image>"));
        }
        return out;
    }

    std::filesystem::path write_png(const std::string& name) {
        const auto folder = data_dir() / "clipboard-images";
        std::filesystem::create_directories(folder);
        const auto path = folder / name;
        std::ofstream(path) << "\x89PNG";
        return path;
    }

    std::int64_t newest_id() { return std::stoll(test::query_text("SELECT max(id) FROM clipboard_items")); }
};

TEST_F(HistoryStoreTest, TextIsSkippedOnlyWhenItEqualsTheNewestTextEntry) {
    for (const char* text : {"A", "A", "B", "A"}) {
        store_text(text);
    }
    store_image(write_png("1.png"));
    store_text("A"); // the newest text entry is still "A", images between do not count
    EXPECT_EQ(contents(), (std::vector<std::string>{"<image>", "A", "B", "A"}));
}

TEST_F(HistoryStoreTest, ListMatchesWithLikeAndPutsPinnedEntriesFirst) {
    for (const char* text : {"500 apples", "hello", "50% off", "è accento", "x_y"}) {
        store_text(text);
    }
    store_image(write_png("1.png"));
    const std::int64_t hello = 2;
    ASSERT_TRUE(set_pinned(hello, true));

    struct Case {
        std::string search;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"", {"hello", "<image>", "x_y", "è accento", "50% off", "500 apples"}},
        {"50%", {"50% off", "500 apples"}},
        {"HELLO", {"hello"}},
        {"È", {}},
        {"_", {"hello", "x_y", "è accento", "50% off", "500 apples"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(contents(c.search), c.expected) << "search: " << c.search;
    }
    ASSERT_TRUE(set_pinned(hello, false));
    EXPECT_EQ(contents().front(), "<image>");
}

TEST_F(HistoryStoreTest, ItemsCarryEveryMemberInOrder) {
    store_text("uno");
    auto items = list("");
    ASSERT_TRUE(items);
    auto json = to_json(items->front());
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"id", "kind", "content", "image_path", "pinned", "created_at"}));
    EXPECT_EQ(json["kind"], "text");
    EXPECT_TRUE(json["image_path"].is_null());
    EXPECT_EQ(json["pinned"], false);
    EXPECT_EQ(json["created_at"].get<std::string>().size(), 19U);
}

TEST_F(HistoryStoreTest, TrimKeepsPinsAndRemovesTheFilesOfTrimmedImages) {
    const auto old_png = write_png("old.png");
    store_image(old_png);
    const auto pinned_png = write_png("pinned.png");
    store_image(pinned_png);
    ASSERT_TRUE(set_pinned(newest_id(), true));
    for (int i = 0; i < 12; ++i) {
        store_text("t" + std::to_string(i));
    }
    trim_to_limit(10);
    auto items = contents();
    EXPECT_EQ(items.size(), 11U) << "ten unpinned and the pinned image";
    EXPECT_EQ(items.front(), "<image>");
    EXPECT_EQ(items.back(), "t2");
    EXPECT_FALSE(std::filesystem::exists(old_png));
    EXPECT_TRUE(std::filesystem::exists(pinned_png));
}

TEST_F(HistoryStoreTest, LimitIsClampedStoredAndAppliedAtOnce) {
    EXPECT_EQ(max_items(), 200);
    for (int i = 0; i < 15; ++i) {
        store_text("t" + std::to_string(i));
    }
    ASSERT_TRUE(set_max_items(3));
    EXPECT_EQ(test::query_text("SELECT value FROM app_settings WHERE key='clipboard_manager.max_items'"),
              "10");
    EXPECT_EQ(contents().size(), 10U);
    ASSERT_TRUE(set_max_items(100000));
    EXPECT_EQ(max_items(), 5000);
}

TEST_F(HistoryStoreTest, StoredLimitIsReadOnlyWhenItIsAPlainDecimal) {
    struct Case {
        std::string stored;
        std::int64_t expected;
    };
    const std::vector<Case> cases{
        {"+42", 42},
        {"-3", -3},
        {"7", 7},
        {"1e3", 200},
        {" 5", 200},
        {"", 200},
        {"99999999999999999999", 200},
        {"-9223372036854775808", INT64_MIN},
    };
    for (const auto& c : cases) {
        test::exec_sql(
            "INSERT OR REPLACE INTO app_settings (key, value) VALUES ('clipboard_manager.max_items', '" +
            c.stored + "')");
        EXPECT_EQ(max_items(), c.expected) << c.stored;
    }
}

TEST_F(HistoryStoreTest, DeleteRemovesTheRowAndItsFileOnly) {
    const auto png = write_png("a.png");
    const auto bystander = write_png("b.png");
    store_image(png);
    const auto image_id = newest_id();
    store_text("text");
    ASSERT_TRUE(delete_item(newest_id()));
    EXPECT_TRUE(std::filesystem::exists(png));
    ASSERT_TRUE(delete_item(image_id));
    EXPECT_FALSE(std::filesystem::exists(png));
    EXPECT_TRUE(std::filesystem::exists(bystander));
    EXPECT_TRUE(delete_item(424242)) << "a missing id is not an error";
    EXPECT_TRUE(contents().empty());
}

TEST_F(HistoryStoreTest, OrphanImagesAreRemovedAndReferencedOnesKept) {
    const auto kept = write_png("kept.png");
    store_image(kept);
    const auto orphan = write_png("orphan.png");
    std::ofstream(data_dir() / "clipboard-images" / "notes.txt") << "not ours";
    EXPECT_EQ(remove_orphan_images(data_dir() / "clipboard-images"), 1);
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_FALSE(std::filesystem::exists(orphan));
    EXPECT_TRUE(std::filesystem::exists(data_dir() / "clipboard-images" / "notes.txt"));
    EXPECT_EQ(remove_orphan_images(data_dir() / "missing"), 0);
}

TEST_F(HistoryStoreTest, ReadEntryFailsForAMissingId) {
    store_text("x");
    auto entry = read_entry(newest_id());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->content, "x");
    EXPECT_FALSE(read_entry(999));
}

} // namespace
} // namespace brumeta::clipboard::history
