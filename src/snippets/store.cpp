#include "snippets/store.hpp"

#include <mutex>

#include "db/connection.hpp"
#include "db/statement.hpp"

namespace brumeta::snippets::store {
namespace {

// The triggers and contents in creation order, as the lookup reads them.
struct Cache {
    std::mutex mutex;
    bool valid = false;
    std::vector<Match> rows;
};

Cache& CACHE() {
    // Never destroyed: the key-stream thread may still use it while the process exits.
    static auto& c = *new Cache;
    return c;
}

std::optional<std::vector<Match>> load_all() {
    return db::with_conn([](sqlite3* conn) -> std::optional<std::vector<Match>> {
        db::Statement stmt(conn, "SELECT trigger, content FROM snippets");
        if (!stmt.ok()) {
            return std::nullopt;
        }
        std::vector<Match> rows;
        int rc = SQLITE_ROW;
        while ((rc = stmt.step()) == SQLITE_ROW) {
            if (stmt.column_type(0) == SQLITE_NULL || stmt.column_type(1) == SQLITE_NULL) {
                continue;
            }
            rows.push_back({stmt.column_text(0), stmt.column_text(1)});
        }
        if (rc != SQLITE_DONE) {
            return std::nullopt;
        }
        return rows;
    });
}

} // namespace

nlohmann::ordered_json to_json(const Snippet& snippet) {
    nlohmann::ordered_json out;
    out["id"] = snippet.id;
    out["trigger"] = snippet.trigger;
    out["content"] = snippet.content;
    return out;
}

std::expected<std::vector<Snippet>, std::string> list() {
    return db::with_conn([](sqlite3* conn) -> std::expected<std::vector<Snippet>, std::string> {
        db::Statement stmt(conn, "SELECT id, trigger, content FROM snippets ORDER BY trigger");
        if (!stmt.ok()) {
            return std::unexpected(stmt.prepare_error());
        }
        std::vector<Snippet> out;
        int rc = SQLITE_ROW;
        while ((rc = stmt.step()) == SQLITE_ROW) {
            if (stmt.column_type(0) != SQLITE_INTEGER || stmt.column_type(1) == SQLITE_NULL ||
                stmt.column_type(2) == SQLITE_NULL) {
                continue;
            }
            out.push_back({stmt.column_int64(0), stmt.column_text(1), stmt.column_text(2)});
        }
        if (rc != SQLITE_DONE) {
            return std::unexpected(stmt.error_text());
        }
        return out;
    });
}

std::expected<void, std::string> create(const std::string& trigger, const std::string& content) {
    auto done = db::with_conn([&](sqlite3* conn) -> std::expected<void, std::string> {
        db::Statement stmt(conn, "INSERT INTO snippets (trigger, content) VALUES (?1, ?2)");
        stmt.bind(1, trigger);
        stmt.bind(2, content);
        return stmt.run();
    });
    invalidate_cache();
    return done;
}

std::expected<void, std::string> put_all(const std::vector<std::pair<std::string, std::string>>& snippets) {
    auto done = db::with_conn([&](sqlite3* conn) -> std::expected<void, std::string> {
        if (auto begun = db::Statement(conn, "BEGIN IMMEDIATE").run(); !begun) {
            return begun;
        }
        for (const auto& [trigger, content] : snippets) {
            db::Statement stmt(conn, "INSERT INTO snippets (trigger, content) VALUES (?1, ?2) "
                                     "ON CONFLICT(trigger) DO UPDATE SET content = excluded.content");
            stmt.bind(1, trigger);
            stmt.bind(2, content);
            if (auto put = stmt.run(); !put) {
                (void)db::Statement(conn, "ROLLBACK").run();
                return put;
            }
        }
        auto committed = db::Statement(conn, "COMMIT").run();
        if (!committed) {
            (void)db::Statement(conn, "ROLLBACK").run();
        }
        return committed;
    });
    invalidate_cache();
    return done;
}

std::expected<void, std::string> delete_snippet(std::int64_t id) {
    auto done = db::with_conn([id](sqlite3* conn) -> std::expected<void, std::string> {
        db::Statement stmt(conn, "DELETE FROM snippets WHERE id = ?1");
        stmt.bind(1, id);
        return stmt.run();
    });
    invalidate_cache();
    return done;
}

std::optional<Match> match_trigger(const std::string& typed) {
    auto& cache = CACHE();
    std::scoped_lock lock(cache.mutex);
    if (!cache.valid) {
        auto rows = load_all();
        if (!rows) {
            return std::nullopt; // try again at the next key press
        }
        cache.rows = std::move(*rows);
        cache.valid = true;
    }
    for (const auto& row : cache.rows) {
        if (typed.ends_with(row.trigger)) {
            return row;
        }
    }
    return std::nullopt;
}

void invalidate_cache() {
    auto& cache = CACHE();
    std::scoped_lock lock(cache.mutex);
    cache.valid = false;
    cache.rows.clear();
}

} // namespace brumeta::snippets::store
