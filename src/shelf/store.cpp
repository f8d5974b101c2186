#include "shelf/store.hpp"

#include "db/connection.hpp"
#include "db/statement.hpp"

namespace brumeta::shelf::store {
namespace {

std::optional<std::string> optional_text(const db::Statement& stmt, int column) {
    if (stmt.column_type(column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return stmt.column_text(column);
}

std::expected<void, std::string> execute(const char* sql, const auto& bind) {
    return db::with_conn([&](sqlite3* conn) -> std::expected<void, std::string> {
        db::Statement stmt(conn, sql);
        if (!stmt.ok()) {
            return std::unexpected(stmt.prepare_error());
        }
        bind(stmt);
        return stmt.run();
    });
}

} // namespace

std::vector<ShelfItem> list() {
    return db::with_conn([](sqlite3* conn) {
        std::vector<ShelfItem> items;
        db::Statement stmt(conn,
                           "SELECT id, kind, content, file_path FROM shelf_items ORDER BY created_at DESC");
        if (!stmt.ok()) {
            return items;
        }
        while (stmt.step() == SQLITE_ROW) {
            const bool readable =
                stmt.column_type(0) == SQLITE_INTEGER && stmt.column_type(1) == SQLITE_TEXT &&
                (stmt.column_type(2) == SQLITE_TEXT || stmt.column_type(2) == SQLITE_NULL) &&
                (stmt.column_type(3) == SQLITE_TEXT || stmt.column_type(3) == SQLITE_NULL);
            if (!readable) {
                continue;
            }
            items.push_back(ShelfItem{
                .id = stmt.column_int64(0),
                .kind = stmt.column_text(1),
                .content = optional_text(stmt, 2),
                .file_path = optional_text(stmt, 3),
            });
        }
        return items;
    });
}

std::expected<void, std::string> add_text(const std::string& text) {
    return execute("INSERT INTO shelf_items (kind, content) VALUES ('text', ?1)",
                   [&](db::Statement& stmt) { stmt.bind(1, text); });
}

std::expected<void, std::string> add_files(const std::vector<std::string>& paths) {
    return db::with_conn([&](sqlite3* conn) -> std::expected<void, std::string> {
        for (const auto& path : paths) {
            db::Statement stmt(conn, "INSERT INTO shelf_items (kind, file_path) VALUES ('file', ?1)");
            stmt.bind(1, path);
            if (auto inserted = stmt.run(); !inserted) {
                return inserted;
            }
        }
        return {};
    });
}

std::expected<void, std::string> remove(std::int64_t id) {
    return execute("DELETE FROM shelf_items WHERE id = ?1", [&](db::Statement& stmt) { stmt.bind(1, id); });
}

std::expected<void, std::string> clear() {
    return execute("DELETE FROM shelf_items", [](db::Statement&) {});
}

} // namespace brumeta::shelf::store
