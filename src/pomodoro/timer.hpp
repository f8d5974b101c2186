// The running session (`ACTIVE`), the one-second ticker and the operations on them.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "pomodoro/session.hpp"

namespace brumeta::pomodoro {

using Clock = std::chrono::steady_clock;

struct Status {
    std::optional<Kind> kind; // empty: nothing runs
    std::uint64_t remaining_secs;
};

// Starts a session of `kind_text` ("focus" or "break") with its stored length, replacing any
// running one silently, and starts the ticker. Fails with "kind sconosciuto: <text>".
std::expected<void, std::string> start(const std::string& kind_text);
// Empties the session and clears the tray title; nothing is recorded.
void stop();
// The hotkey's action: starts a focus session when none runs, stops it otherwise.
void toggle_session();
Status status();
// Module disabled: forgets the session and nothing else.
void discard();

// Starts the ticker thread unless this process already has one.
void start_ticker_once();
// One tick at `now`: updates the title, or completes the session (row, notification,
// title cleared). The ticker calls it once a second.
void tick(Clock::time_point now);

// Tests only: stops and joins the ticker, forgets the session.
void reset_for_tests();
// Tests only: counts the ticker as started without starting it, so only the test ticks.
void hold_ticker_for_tests();

} // namespace brumeta::pomodoro
