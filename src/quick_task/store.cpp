#include "quick_task/store.hpp"

#include "db/connection.hpp"
#include "db/statement.hpp"

namespace brumeta::quick_task::store {

std::expected<void, std::string> log(const std::string& title) {
    return db::with_conn([&](sqlite3* conn) -> std::expected<void, std::string> {
        db::Statement stmt(conn, "INSERT INTO captured_tasks (title) VALUES (?1)");
        stmt.bind(1, title);
        return stmt.run();
    });
}

std::vector<CapturedTask> recent() {
    return db::with_conn([](sqlite3* conn) {
        std::vector<CapturedTask> out;
        db::Statement stmt(
            conn, "SELECT id, title, created_at FROM captured_tasks ORDER BY created_at DESC LIMIT 5");
        if (!stmt.ok()) {
            return out;
        }
        while (stmt.step() == SQLITE_ROW) {
            if (stmt.column_type(0) != SQLITE_INTEGER || stmt.column_type(1) != SQLITE_TEXT ||
                stmt.column_type(2) != SQLITE_TEXT) {
                continue;
            }
            out.push_back({.id = stmt.column_int64(0),
                           .title = stmt.column_text(1),
                           .created_at = stmt.column_text(2)});
        }
        return out;
    });
}

} // namespace brumeta::quick_task::store
