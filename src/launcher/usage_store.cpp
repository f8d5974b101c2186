#include "launcher/usage_store.hpp"

#include <optional>

#include "db/connection.hpp"
#include "db/settings.hpp"
#include "db/statement.hpp"
#include "launcher/ranking.hpp"

namespace brumeta::launcher::usage_store {

Keys keys() {
    if (!rank_by_use()) {
        return {};
    }
    return db::with_conn([](sqlite3* conn) {
        Keys out;
        db::Statement stmt(conn, "SELECT path, frecency FROM launcher_uses");
        while (stmt.ok() && stmt.step() == SQLITE_ROW) {
            out.emplace(stmt.column_text(0), stmt.column_real(1));
        }
        return out;
    });
}

std::expected<double, std::string> record_use(const std::string& path, double seconds) {
    return db::with_conn([&](sqlite3* conn) -> std::expected<double, std::string> {
        std::optional<double> key;
        {
            db::Statement read(conn, "SELECT frecency FROM launcher_uses WHERE path = ?1");
            if (!read.ok()) {
                return std::unexpected(read.prepare_error());
            }
            read.bind(1, path);
            if (read.step() == SQLITE_ROW) {
                key = read.column_real(0);
            }
        }
        const double next = ranking::add_use(key, seconds);
        db::Statement write(conn, "INSERT INTO launcher_uses (path, frecency) VALUES (?1, ?2) "
                                  "ON CONFLICT(path) DO UPDATE SET frecency = excluded.frecency");
        write.bind(1, path);
        write.bind_real(2, next);
        if (auto done = write.run(); !done) {
            return std::unexpected(done.error());
        }
        return next;
    });
}

bool rank_by_use() {
    return db::read_setting(rank_by_use_setting).value_or("1") != "0";
}

std::expected<void, std::string> set_rank_by_use(bool on) {
    if (auto written = db::write_setting(rank_by_use_setting, on ? "1" : "0"); !written) {
        return written;
    }
    if (on) {
        return {};
    }
    return db::with_conn([](sqlite3* conn) {
        db::Statement stmt(conn, "DELETE FROM launcher_uses");
        return stmt.run();
    });
}

} // namespace brumeta::launcher::usage_store
