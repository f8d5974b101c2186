#include "emoji/usage_store.hpp"

#include "db/connection.hpp"
#include "db/statement.hpp"

namespace brumeta::emoji::usage_store {

std::int64_t use_count(std::string_view symbol) {
    return db::with_conn([symbol](sqlite3* conn) -> std::int64_t {
        db::Statement stmt(conn, "SELECT use_count FROM emoji_usage WHERE emoji = ?1");
        if (!stmt.ok()) {
            return 0;
        }
        stmt.bind(1, symbol);
        return stmt.step() == SQLITE_ROW ? stmt.column_int64(0) : 0;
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
