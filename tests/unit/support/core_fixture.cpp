#include "support/core_fixture.hpp"

#include <sqlite3.h>

#include "app/startup.hpp"
#include "app/test_reset.hpp"
#include "db/connection.hpp"
#include "db/data_dir.hpp"
#include "events/events.hpp"
#include "platform/fake/controls.hpp"

namespace brumeta::test {

void reset_process_state() {
    // The modules' threads first: a clipboard poller still running would find the store closed.
    app::reset_for_tests();
    db::close_for_tests();
    events::clear_listeners();
    platform::fake::reset();
}

void exec_sql(const std::string& sql) {
    std::string error = db::with_conn([&sql](sqlite3* conn) -> std::string {
        char* message = nullptr;
        if (sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message != nullptr ? message : "?";
            sqlite3_free(message);
            return text;
        }
        return {};
    });
    ASSERT_EQ(error, "") << sql;
}

std::string query_text(const std::string& sql) {
    return db::with_conn([&sql](sqlite3* conn) -> std::string {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(conn, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            return std::string("<error: ") + sqlite3_errmsg(conn) + ">";
        }
        std::string out = "<none>";
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            out = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
        }
        sqlite3_finalize(stmt);
        return out;
    });
}

void DatabaseTest::SetUp() {
    reset_process_state();
    ASSERT_TRUE(db::create_data_dir(data_dir()));
    auto opened = db::open_and_install(data_dir() / db::database_file_name);
    ASSERT_TRUE(opened) << opened.error();
}

void DatabaseTest::TearDown() {
    reset_process_state();
}

void AppTest::SetUp() {
    reset_process_state();
    ASSERT_EQ(app::run({.data_dir = data_dir()}), 0);
}

void AppTest::TearDown() {
    reset_process_state();
}

void AppTest::restart() {
    reset_process_state();
    ASSERT_EQ(app::run({.data_dir = data_dir()}), 0);
}

std::expected<Json, std::string> AppTest::invoke(const std::string& command, const Json& args) {
    auto result = platform::fake::shell::invoke(command, args);
    if (!result) {
        ADD_FAILURE() << "no such command: " << command;
        return std::unexpected("no such command");
    }
    return *result;
}

Json AppTest::call(const std::string& command, const Json& args) {
    auto result = invoke(command, args);
    EXPECT_TRUE(result) << command << ": " << result.error();
    return result.value_or(Json());
}

void AppTest::enable(const std::string& module_id, bool enabled) {
    EXPECT_EQ(call("set_module_enabled", {{"moduleId", module_id}, {"enabled", enabled}}), Json(nullptr));
}

} // namespace brumeta::test
