#include "shelf/store.hpp"

#include <ctime>
#include <mutex>

#include "db/connection.hpp"
#include "db/statement.hpp"

namespace brumeta::shelf::store {
namespace {

struct Clock {
    std::mutex mutex;
    std::function<std::chrono::system_clock::time_point()> now;
};

Clock& CLOCK() {
    static auto& c = *new Clock;
    return c;
}

// The time of an entry as SQLite's datetime('now') writes it: UTC, to the second.
std::string created_at() {
    std::chrono::system_clock::time_point now;
    {
        auto& c = CLOCK();
        std::scoped_lock lock(c.mutex);
        now = c.now ? c.now() : std::chrono::system_clock::now();
    }
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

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

void set_clock(std::function<std::chrono::system_clock::time_point()> now) {
    auto& c = CLOCK();
    std::scoped_lock lock(c.mutex);
    c.now = std::move(now);
}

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
    return execute("INSERT INTO shelf_items (kind, content, created_at) VALUES ('text', ?1, ?2)",
                   [&](db::Statement& stmt) {
                       stmt.bind(1, text);
                       stmt.bind(2, created_at());
                   });
}

std::expected<void, std::string> add_files(const std::vector<std::string>& paths) {
    const std::string added_at = created_at();
    return db::with_conn([&](sqlite3* conn) -> std::expected<void, std::string> {
        for (const auto& path : paths) {
            db::Statement stmt(
                conn, "INSERT INTO shelf_items (kind, file_path, created_at) VALUES ('file', ?1, ?2)");
            stmt.bind(1, path);
            stmt.bind(2, added_at);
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
