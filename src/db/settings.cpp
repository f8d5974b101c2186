#include "db/settings.hpp"

#include "db/connection.hpp"
#include "db/statement.hpp"

namespace brumeta::db {

std::optional<std::string> read_setting(const std::string& key) {
    return with_conn([&key](sqlite3* conn) -> std::optional<std::string> {
        Statement stmt(conn, "SELECT value FROM app_settings WHERE key = ?1");
        if (!stmt.ok()) {
            return std::nullopt;
        }
        stmt.bind(1, key);
        if (stmt.step() != SQLITE_ROW) {
            return std::nullopt;
        }
        return stmt.column_text(0);
    });
}

std::expected<void, std::string> write_setting(const std::string& key, const std::string& value) {
    return with_conn([&](sqlite3* conn) -> std::expected<void, std::string> {
        Statement stmt(conn, "INSERT INTO app_settings (key, value) VALUES (?1, ?2)\n"
                             "             ON CONFLICT(key) DO UPDATE SET value = ?2");
        if (!stmt.ok()) {
            return std::unexpected(stmt.prepare_error());
        }
        stmt.bind(1, key);
        stmt.bind(2, value);
        return stmt.run();
    });
}

} // namespace brumeta::db
