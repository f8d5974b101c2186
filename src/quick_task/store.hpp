// The local log of captured tasks in `captured_tasks`.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace brumeta::quick_task::store {

// The module's tables; every statement is idempotent.
inline constexpr std::string_view schema = R"sql(
-- Quick Task Capture: log locale delle catture recenti (destinazione reale e' Reminders)
CREATE TABLE IF NOT EXISTS captured_tasks (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT NOT NULL,
    reminders_id TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);
)sql";

struct CapturedTask {
    std::int64_t id;
    std::string title;
    std::string created_at; // UTC, "YYYY-MM-DD HH:MM:SS"
};

std::expected<void, std::string> log(const std::string& title);
// At most five, newest first; unreadable rows skipped; a failing query lists nothing.
std::vector<CapturedTask> recent();

} // namespace brumeta::quick_task::store
