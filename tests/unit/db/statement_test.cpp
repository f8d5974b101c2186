// Binding values that SQLite refuses: the statement fails with SQLite's reason and writes
// nothing, rather than running with the parameter left NULL.
#include "db/statement.hpp"

#include <gtest/gtest.h>

#include "db/connection.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

class StatementTest : public test::DatabaseTest {};

TEST_F(StatementTest, AValueThatCannotBeBoundFailsTheStatementAndWritesNothing) {
    test::exec_sql("CREATE TABLE t (x TEXT)");
    const auto insert = [](const auto& value, int index) {
        return db::with_conn([&](sqlite3* conn) {
            const int before = sqlite3_limit(conn, SQLITE_LIMIT_LENGTH, 1000);
            db::Statement st(conn, "INSERT INTO t (x) VALUES (?1)");
            st.bind(index, value);
            auto done = st.run();
            sqlite3_limit(conn, SQLITE_LIMIT_LENGTH, before);
            return done;
        });
    };
    const auto too_long = insert(std::string_view(std::string(1001, 'a')), 1);
    ASSERT_FALSE(too_long);
    EXPECT_EQ(too_long.error(), "string or blob too big");
    EXPECT_FALSE(insert(std::int64_t{7}, 2)) << "no such parameter";
    EXPECT_EQ(test::query_text("SELECT count(*) FROM t"), "0");

    ASSERT_TRUE(insert(std::string_view(std::string(900, 'a')), 1));
    EXPECT_EQ(test::query_text("SELECT length(x) FROM t"), "900");
}

} // namespace
} // namespace brumeta
