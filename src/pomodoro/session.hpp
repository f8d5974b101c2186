// Pure pieces of the pomodoro timer: minute settings, session length, countdown title.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brumeta::pomodoro {

enum class Kind { focus, brk };

std::string_view kind_name(Kind kind);
std::optional<Kind> parse_kind(std::string_view text);

// Longest session, so that minutes x 60 and the monotonic deadline cannot overflow (about
// 19 years; any stored value above it is taken as this).
inline constexpr std::int64_t max_minutes = 10'000'000;

// minutes x 60, at least one second, at most `max_minutes` minutes.
std::uint64_t session_seconds(std::int64_t minutes);

// "🍅 24:59" / "☕ 01:05": the kind's symbol, minutes zero-padded to two digits, seconds.
std::string countdown_title(Kind kind, std::uint64_t remaining_seconds);

// The text of the notification that ends a session of `kind`.
std::string_view completion_message(Kind kind);

} // namespace brumeta::pomodoro
