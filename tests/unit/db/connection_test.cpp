#include "db/connection.hpp"

#include <fstream>
#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "db/data_dir.hpp"
#include "db/settings.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

using test::exec_sql;
using test::query_text;

// Every column of every table, in creation order: "table.column type notnull default pk".
std::vector<std::string> describe_schema() {
    return db::with_conn([](sqlite3* conn) {
        std::vector<std::string> out;
        sqlite3_stmt* tables = nullptr;
        sqlite3_prepare_v2(conn,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                           "ORDER BY rowid",
                           -1, &tables, nullptr);
        while (sqlite3_step(tables) == SQLITE_ROW) {
            const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
            sqlite3_stmt* cols = nullptr;
            sqlite3_prepare_v2(conn, ("PRAGMA table_info(" + table + ")").c_str(), -1, &cols, nullptr);
            while (sqlite3_step(cols) == SQLITE_ROW) {
                const auto* dflt = sqlite3_column_text(cols, 4);
                out.push_back(
                    table + "." + reinterpret_cast<const char*>(sqlite3_column_text(cols, 1)) + " " +
                    reinterpret_cast<const char*>(sqlite3_column_text(cols, 2)) +
                    (sqlite3_column_int(cols, 3) != 0 ? " NOT NULL" : "") +
                    (dflt != nullptr ? std::string(" DEFAULT ") + reinterpret_cast<const char*>(dflt) : "") +
                    (sqlite3_column_int(cols, 5) != 0 ? " PK" : ""));
            }
            sqlite3_finalize(cols);
        }
        sqlite3_finalize(tables);
        return out;
    });
}

class ConnectionTest : public test::DatabaseTest {};

TEST_F(ConnectionTest, ANewDatabaseHasEveryTableInOrderWithItsColumnsAndNoRows) {
    const std::vector<std::string> expected{
        "module_state.module_id TEXT PK",
        "module_state.enabled INTEGER NOT NULL DEFAULT 0",
        "module_state.updated_at TEXT NOT NULL DEFAULT datetime('now')",
        "app_settings.key TEXT PK",
        "app_settings.value TEXT NOT NULL",
        "window_layouts.id INTEGER PK",
        "window_layouts.name TEXT NOT NULL",
        "window_layouts.layout_json TEXT NOT NULL",
        "window_layouts.created_at TEXT NOT NULL DEFAULT datetime('now')",
        "launcher_uses.path TEXT PK",
        "launcher_uses.frecency REAL NOT NULL",
        "clipboard_items.id INTEGER PK",
        "clipboard_items.kind TEXT NOT NULL",
        "clipboard_items.content TEXT",
        "clipboard_items.image_path TEXT",
        "clipboard_items.pinned INTEGER NOT NULL DEFAULT 0",
        "clipboard_items.created_at TEXT NOT NULL DEFAULT datetime('now')",
        "snippet_categories.id INTEGER PK",
        "snippet_categories.name TEXT NOT NULL",
        "snippets.id INTEGER PK",
        "snippets.trigger TEXT NOT NULL",
        "snippets.content TEXT NOT NULL",
        "snippets.category_id INTEGER",
        "snippets.created_at TEXT NOT NULL DEFAULT datetime('now')",
        "shelf_items.id INTEGER PK",
        "shelf_items.kind TEXT NOT NULL",
        "shelf_items.content TEXT",
        "shelf_items.file_path TEXT",
        "shelf_items.created_at TEXT NOT NULL DEFAULT datetime('now')",
        "captured_tasks.id INTEGER PK",
        "captured_tasks.title TEXT NOT NULL",
        "captured_tasks.reminders_id TEXT",
        "captured_tasks.created_at TEXT NOT NULL DEFAULT datetime('now')",
        "pomodoro_sessions.id INTEGER PK",
        "pomodoro_sessions.kind TEXT NOT NULL",
        "pomodoro_sessions.duration_seconds INTEGER NOT NULL",
        "pomodoro_sessions.completed_at TEXT NOT NULL DEFAULT datetime('now')",
        "emoji_usage.emoji TEXT PK",
        "emoji_usage.use_count INTEGER NOT NULL DEFAULT 0",
        "emoji_usage.last_used_at TEXT NOT NULL DEFAULT datetime('now')",
    };
    EXPECT_EQ(describe_schema(), expected);
    for (const char* table :
         {"module_state", "app_settings", "window_layouts", "launcher_uses", "clipboard_items", "snippets",
          "shelf_items", "captured_tasks", "pomodoro_sessions", "emoji_usage"}) {
        EXPECT_EQ(query_text(std::string("SELECT count(*) FROM ") + table), "0") << table;
    }
}

TEST_F(ConnectionTest, TheSchemaRefusesRowsOutsideItsConstraints) {
    exec_sql("INSERT INTO snippets (trigger, content) VALUES (';a', 'x')");
    for (const char* sql : {
             "INSERT INTO clipboard_items (kind, content) VALUES ('video', 'x')",
             "INSERT INTO shelf_items (kind, content) VALUES ('link', 'x')",
             "INSERT INTO pomodoro_sessions (kind, duration_seconds) VALUES ('nap', 60)",
             "INSERT INTO snippets (trigger, content) VALUES (';a', 'y')",
             "INSERT INTO app_settings (key, value) VALUES ('k', NULL)",
         }) {
        int rc = db::with_conn(
            [sql](sqlite3* conn) { return sqlite3_exec(conn, sql, nullptr, nullptr, nullptr); });
        EXPECT_EQ(rc, SQLITE_CONSTRAINT) << sql;
    }
    exec_sql("INSERT INTO clipboard_items (kind, content) VALUES ('text', 'x')");
    EXPECT_EQ(
        query_text("SELECT pinned || ' ' || (created_at GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] "
                   "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]') FROM clipboard_items"),
        "0 1");
}

TEST_F(ConnectionTest, OpeningAnExistingDatabaseAgainKeepsEveryRow) {
    exec_sql("INSERT INTO module_state (module_id, enabled) VALUES ('shelf', 1);"
             "INSERT INTO app_settings (key, value) VALUES ('shelf.hotkey', 'v');"
             "INSERT INTO clipboard_items (kind, content, pinned) VALUES ('text', 'copied', 1);"
             "INSERT INTO emoji_usage (emoji, use_count) VALUES ('x', 3);");
    db::close_for_tests();
    ASSERT_TRUE(db::open_and_install(data_dir() / db::database_file_name));
    EXPECT_EQ(query_text("SELECT module_id || enabled FROM module_state"), "shelf1");
    EXPECT_EQ(query_text("SELECT value FROM app_settings WHERE key = 'shelf.hotkey'"), "v");
    EXPECT_EQ(query_text("SELECT content || pinned FROM clipboard_items"), "copied1");
    EXPECT_EQ(query_text("SELECT use_count FROM emoji_usage"), "3");
}

TEST_F(ConnectionTest, AMissingTableIsCreatedAndATableWithOtherColumnsIsLeftAlone) {
    db::close_for_tests();
    const auto file = data_dir() / "older.sqlite3";
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TABLE app_settings (name TEXT, val TEXT, extra INTEGER);"
                               "INSERT INTO app_settings VALUES ('a', 'b', 1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    auto opened = db::open_and_install(file);
    ASSERT_TRUE(opened) << opened.error();

    const auto schema = describe_schema();
    EXPECT_EQ(std::vector<std::string>(schema.begin(), schema.begin() + 6),
              (std::vector<std::string>{"app_settings.name TEXT", "app_settings.val TEXT",
                                        "app_settings.extra INTEGER", "module_state.module_id TEXT PK",
                                        "module_state.enabled INTEGER NOT NULL DEFAULT 0",
                                        "module_state.updated_at TEXT NOT NULL DEFAULT datetime('now')"}));
    EXPECT_EQ(query_text("SELECT name || val || extra FROM app_settings"), "ab1");
    EXPECT_EQ(query_text("SELECT count(*) FROM emoji_usage"), "0");
    // The settings store cannot use such a table: reads give nothing, writes fail.
    EXPECT_EQ(db::read_setting("a"), std::nullopt);
    EXPECT_FALSE(db::write_setting("a", "b"));
}

TEST_F(ConnectionTest, TheDatabaseFileIsCreatedReadableByItsOwnerOnly) {
    struct stat st {};
    ASSERT_EQ(::stat((data_dir() / db::database_file_name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600U);
}

TEST_F(ConnectionTest, ASecondInstallationIsRefused) {
    auto again = db::open_and_install(data_dir() / "other.sqlite3");
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().starts_with("database gia' inizializzato: ")) << again.error();
    // The installed connection is still the first one.
    exec_sql("INSERT INTO app_settings (key, value) VALUES ('still', 'here')");
    EXPECT_EQ(db::read_setting("still"), "here");
}

TEST(ConnectionOpeningTest, AFileThatIsNotADatabaseFailsTheSchemaStep) {
    test::reset_process_state();
    test::TempDir tmp;
    const auto file = tmp.path() / db::database_file_name;
    std::ofstream(file) << "these are not the bytes of a database, just a long enough text file.\n";
    auto opened = db::open_and_install(file);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "impossibile inizializzare lo schema del database: file is not a database");
}

TEST(ConnectionOpeningTest, AFileThatCannotBeOpenedFailsTheOpeningStep) {
    test::reset_process_state();
    test::TempDir tmp;
    auto opened = db::open_and_install(tmp.path() / "missing-folder" / db::database_file_name);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "impossibile aprire il database SQLite locale: unable to open database file");
}

TEST(ConnectionDeathTest, UsingTheDatabaseBeforeItIsInstalledStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::reset_process_state();
    EXPECT_DEATH(db::read_setting("x"), "\\[brumeta\\] database non inizializzato");
}

} // namespace
} // namespace brumeta
