#include "pomodoro/store.hpp"

#include "db/connection.hpp"
#include "db/settings.hpp"
#include "db/statement.hpp"

namespace brumeta::pomodoro::store {
namespace {

std::int64_t count(const char* sql) {
    return db::with_conn([sql](sqlite3* conn) -> std::int64_t {
        db::Statement stmt(conn, sql);
        if (!stmt.ok() || stmt.step() != SQLITE_ROW) {
            return 0;
        }
        return stmt.column_int64(0);
    });
}

} // namespace

Settings settings() {
    return Settings{
        .focus_minutes = db::read_integer_setting(focus_key).value_or(default_focus_minutes),
        .break_minutes = db::read_integer_setting(break_key).value_or(default_break_minutes),
    };
}

std::expected<void, std::string> save_settings(std::int64_t focus_minutes, std::int64_t break_minutes) {
    if (auto written = db::write_setting(focus_key, std::to_string(focus_minutes)); !written) {
        return written;
    }
    return db::write_setting(break_key, std::to_string(break_minutes));
}

void record_completed(Kind kind, std::uint64_t duration_seconds) {
    db::with_conn([&](sqlite3* conn) {
        db::Statement stmt(conn, "INSERT INTO pomodoro_sessions (kind, duration_seconds) VALUES (?1, ?2)");
        if (!stmt.ok()) {
            return;
        }
        stmt.bind(1, kind_name(kind));
        stmt.bind(2, static_cast<std::int64_t>(duration_seconds));
        (void)stmt.run();
    });
}

Stats stats() {
    return Stats{
        .today = count("SELECT COUNT(*) FROM pomodoro_sessions WHERE kind='focus' AND date(completed_at) = "
                       "date('now')"),
        .week = count("SELECT COUNT(*) FROM pomodoro_sessions WHERE kind='focus' AND completed_at >= "
                      "date('now', '-7 days')"),
    };
}

} // namespace brumeta::pomodoro::store
