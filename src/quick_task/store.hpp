// The local log of captured tasks in `captured_tasks`.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace brumeta::quick_task::store {

struct CapturedTask {
    std::int64_t id;
    std::string title;
    std::string created_at; // UTC, "YYYY-MM-DD HH:MM:SS"
};

std::expected<void, std::string> log(const std::string& title);
// At most five, newest first; unreadable rows skipped; a failing query lists nothing.
std::vector<CapturedTask> recent();

} // namespace brumeta::quick_task::store
