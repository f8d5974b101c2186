// The pomodoro's settings and its table of completed sessions.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "pomodoro/session.hpp"

namespace brumeta::pomodoro::store {

// The module's tables; every statement is idempotent.
inline constexpr std::string_view schema = R"sql(
-- Pomodoro: sessioni completate
CREATE TABLE IF NOT EXISTS pomodoro_sessions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    kind TEXT NOT NULL CHECK (kind IN ('focus', 'break')),
    duration_seconds INTEGER NOT NULL,
    completed_at TEXT NOT NULL DEFAULT (datetime('now'))
);
)sql";

inline constexpr const char* focus_key = "pomodoro.focus_minutes";
inline constexpr const char* break_key = "pomodoro.break_minutes";
inline constexpr std::int64_t default_focus_minutes = 25;
inline constexpr std::int64_t default_break_minutes = 5;

struct Settings {
    std::int64_t focus_minutes;
    std::int64_t break_minutes;
};

// Each value as stored, or its default when absent or unreadable.
Settings settings();
// Focus first; a failed first write leaves both unchanged. Fails with SQLite's text.
std::expected<void, std::string> save_settings(std::int64_t focus_minutes, std::int64_t break_minutes);

// Records a completed session with its planned length; errors are ignored.
void record_completed(Kind kind, std::uint64_t duration_seconds);

struct Stats {
    std::int64_t today; // focus sessions completed on the current UTC date
    std::int64_t week;  // since midnight UTC seven days ago
};
// A query that fails counts 0.
Stats stats();

} // namespace brumeta::pomodoro::store
