#include "emoji/usage_store.hpp"

#include "db/connection.hpp"
#include "db/statement.hpp"

namespace brumeta::emoji::usage_store {

std::map<std::string, std::int64_t, std::less<>> use_counts() {
    return db::with_conn([](sqlite3* conn) {
        std::map<std::string, std::int64_t, std::less<>> counts;
        db::Statement stmt(conn, "SELECT emoji, use_count FROM emoji_usage");
        while (stmt.ok() && stmt.step() == SQLITE_ROW) {
            counts.emplace(stmt.column_text(0), stmt.column_int64(1));
        }
        return counts;
    });
}

std::expected<void, std::string> record_use(const std::string& symbol) {
    return db::with_conn([&](sqlite3* conn) -> std::expected<void, std::string> {
        db::Statement stmt(conn, "INSERT INTO emoji_usage (emoji, use_count, last_used_at) VALUES (?1, 1, "
                                 "datetime('now'))\n"
                                 "             ON CONFLICT(emoji) DO UPDATE SET use_count = use_count + 1, "
                                 "last_used_at = datetime('now')");
        stmt.bind(1, symbol);
        return stmt.run();
    });
}

} // namespace brumeta::emoji::usage_store
