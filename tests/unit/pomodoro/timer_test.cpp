#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

#include "db/settings.hpp"
#include "hotkeys/hotkey_spec.hpp"
#include "platform/fake/controls.hpp"
#include "pomodoro/session.hpp"
#include "pomodoro/timer.hpp"
#include "support/core_fixture.hpp"
#include "tray/menu.hpp"

namespace brumeta::pomodoro {
namespace {

using namespace std::chrono_literals;
namespace fake = platform::fake;

// The clipboard's limit and the pomodoro's minutes are read by the same parser.
TEST(PomodoroSession, MinuteSettingsParseStrictlyOrFallBack) {
    struct Case {
        std::optional<std::string> stored;
        std::int64_t expected;
    };
    const Case cases[] = {
        {std::nullopt, 25},
        {"30", 30},
        {"+30", 30},
        {"-5", -5},
        {"0", 0},
        {"abc", 25},
        {"", 25},
        {"+", 25},
        {"-", 25},
        {" 30", 25},
        {"30 ", 25},
        {"3.5", 25},
        {"٣", 25},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", 25},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.stored ? db::parse_integer(*c.stored).value_or(25) : 25, c.expected)
            << c.stored.value_or("<absent>");
    }
}

TEST(PomodoroSession, LengthIsAtLeastOneSecondAndBounded) {
    EXPECT_EQ(session_seconds(0), 1u);
    EXPECT_EQ(session_seconds(-5), 1u);
    EXPECT_EQ(session_seconds(INT64_MIN), 1u);
    EXPECT_EQ(session_seconds(25), 1500u);
    EXPECT_EQ(session_seconds(INT64_MAX), static_cast<std::uint64_t>(max_minutes) * 60);
    // The bounded length still fits a monotonic deadline.
    const auto end = Clock::now() + std::chrono::seconds(session_seconds(INT64_MAX));
    EXPECT_GT(end, Clock::now());
}

TEST(PomodoroSession, CountdownTitle) {
    EXPECT_EQ(countdown_title(Kind::focus, 24 * 60 + 59), "🍅 24:59");
    EXPECT_EQ(countdown_title(Kind::brk, 65), "☕ 01:05");
    EXPECT_EQ(countdown_title(Kind::focus, 119 * 60 + 59), "🍅 119:59");
    EXPECT_EQ(countdown_title(Kind::brk, 0), "☕ 00:00");
}

class PomodoroTest : public test::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        hold_ticker_for_tests(); // ticks come from the test alone
    }
    std::optional<std::string> title() { return fake::tray::icon(tray::icon_id)->title; }
    std::string sessions() {
        return test::query_text(
            "SELECT group_concat(kind || ':' || duration_seconds, ',') FROM pomodoro_sessions");
    }
    void set_lengths(std::int64_t focus, std::int64_t brk) {
        EXPECT_EQ(call("pomodoro_set_settings", {{"focusMinutes", focus}, {"breakMinutes", brk}}), nullptr);
    }
};

TEST_F(PomodoroTest, StartRejectsAnUnknownKind) {
    EXPECT_EQ(invoke("pomodoro_start", {{"kindStr", "Focus"}}).error(), "kind sconosciuto: Focus");
    EXPECT_EQ(call("pomodoro_status"),
              test::Json::parse(R"({"running":false,"kind":null,"remaining_secs":0})"));
    EXPECT_FALSE(invoke("pomodoro_start", {{"kindStr", 1}}));
}

TEST_F(PomodoroTest, StoredLengthsDecideTheSessionLength) {
    struct Case {
        std::string stored;
        std::uint64_t remaining; // whole seconds just after the start
    };
    const Case cases[] = {{"0", 0},    {"-5", 0},     {"abc", 1499}, {"", 1499},
                          {"+", 1499}, {" 30", 1499}, {"+30", 1799}};
    for (const auto& c : cases) {
        test::exec_sql(
            "INSERT OR REPLACE INTO app_settings (key, value) VALUES ('pomodoro.focus_minutes', '" +
            c.stored + "')");
        call("pomodoro_start", {{"kindStr", "focus"}});
        auto status = call("pomodoro_status");
        EXPECT_EQ(status["running"], true);
        EXPECT_EQ(status["kind"], "focus");
        EXPECT_LE(status["remaining_secs"].get<std::uint64_t>(), c.remaining + 1) << c.stored;
        EXPECT_GE(status["remaining_secs"].get<std::uint64_t>(), c.remaining == 0 ? 0 : c.remaining - 1)
            << c.stored;
    }
}

TEST_F(PomodoroTest, SettingsRoundTripWithoutBounds) {
    EXPECT_EQ(call("pomodoro_get_settings"), test::Json::parse(R"({"focus_minutes":25,"break_minutes":5})"));
    set_lengths(0, -1);
    EXPECT_EQ(call("pomodoro_get_settings"), test::Json::parse(R"({"focus_minutes":0,"break_minutes":-1})"));
    EXPECT_EQ(test::query_text("SELECT value FROM app_settings WHERE key='pomodoro.break_minutes'"), "-1");
    EXPECT_FALSE(invoke("pomodoro_set_settings", {{"focusMinutes", 2.5}, {"breakMinutes", 1}}));
    EXPECT_FALSE(invoke("pomodoro_set_settings", {{"focusMinutes", 2}}));
}

TEST_F(PomodoroTest, TickShowsTheCountdownThenCompletes) {
    call("pomodoro_start", {{"kindStr", "focus"}});
    tick(Clock::now() + 500ms);
    EXPECT_EQ(title(), "🍅 24:59");
    tick(Clock::now() + 25min);
    EXPECT_EQ(call("pomodoro_status"),
              test::Json::parse(R"({"running":false,"kind":null,"remaining_secs":0})"));
    EXPECT_EQ(sessions(), "focus:1500");
    EXPECT_EQ(title(), std::nullopt);
    auto shown = fake::notify::shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "brumeta");
    EXPECT_EQ(shown[0].body, "Sessione di focus completata. Tempo di una pausa.");
    EXPECT_EQ(call("pomodoro_stats"), test::Json::parse(R"({"today":1,"week":1})"));

    call("pomodoro_start", {{"kindStr", "break"}});
    tick(Clock::now() + 10s);
    EXPECT_EQ(title(), "☕ 04:49");
    tick(Clock::now() + 5min);
    EXPECT_EQ(sessions(), "focus:1500,break:300");
    EXPECT_EQ(fake::notify::shown().back().body, "Pausa finita. Pronto per la prossima sessione?");
    EXPECT_EQ(call("pomodoro_stats"), test::Json::parse(R"({"today":1,"week":1})"));
}

TEST_F(PomodoroTest, ReplacedStoppedAndDiscardedSessionsAreNotRecorded) {
    call("pomodoro_start", {{"kindStr", "focus"}});
    call("pomodoro_start", {{"kindStr", "break"}});
    EXPECT_EQ(call("pomodoro_status")["kind"], "break");
    tick(Clock::now() + 1s);
    EXPECT_EQ(title(), "☕ 04:58");
    call("pomodoro_stop");
    EXPECT_EQ(title(), std::nullopt);

    enable("pomodoro_timer");
    call("pomodoro_start", {{"kindStr", "focus"}});
    tick(Clock::now() + 1s);
    enable("pomodoro_timer", false);
    EXPECT_EQ(call("pomodoro_status")["running"], false);
    EXPECT_EQ(title(), "🍅 24:58"); // left for the next tick
    tick(Clock::now() + 1h);
    EXPECT_EQ(title(), std::nullopt);
    EXPECT_EQ(sessions(), "<null>");
    EXPECT_TRUE(fake::notify::shown().empty());
}

TEST_F(PomodoroTest, HotkeyTogglesAFocusSession) {
    enable("pomodoro_timer");
    const auto hotkey = *HotkeySpec{true, true, false, false, "KeyP"}.to_hotkey();
    ASSERT_TRUE(fake::hotkeys::press(hotkey));
    EXPECT_EQ(call("pomodoro_status")["kind"], "focus");
    ASSERT_TRUE(fake::hotkeys::press(hotkey));
    EXPECT_EQ(call("pomodoro_status")["running"], false);
}

TEST_F(PomodoroTest, WithoutANotificationServiceTheSessionIsStillRecorded) {
    fake::notify::set_service_running(false);
    set_lengths(0, 0);
    call("pomodoro_start", {{"kindStr", "focus"}});
    tick(Clock::now() + 2s);
    EXPECT_EQ(sessions(), "focus:1");
    EXPECT_TRUE(fake::notify::shown().empty());
}

class PomodoroTickerTest : public PomodoroTest {
  protected:
    void SetUp() override { AppTest::SetUp(); }
};

TEST_F(PomodoroTickerTest, RealTickerCompletesAOneSecondSession) {
    set_lengths(0, 0);
    call("pomodoro_start", {{"kindStr", "focus"}});
    // Completion records, then notifies, then clears the title: wait for the notification.
    for (int i = 0; i < 200 && fake::notify::shown().empty(); ++i) {
        std::this_thread::sleep_for(25ms);
    }
    ASSERT_EQ(fake::notify::shown().size(), 1u);
    EXPECT_EQ(sessions(), "focus:1");
    for (int i = 0; i < 200 && title(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(title(), std::nullopt);
}

TEST_F(PomodoroTest, StatisticsCountFocusSessionsByUtcDate) {
    test::exec_sql(R"(INSERT INTO pomodoro_sessions (kind, duration_seconds, completed_at) VALUES
        ('focus', 60, datetime('now')),
        ('focus', 60, date('now') || ' 00:00:00'),
        ('break', 60, datetime('now')),
        ('focus', 60, date('now', '-1 days') || ' 23:59:59'),
        ('focus', 60, date('now', '-7 days') || ' 00:00:00'),
        ('focus', 60, date('now', '-8 days') || ' 23:59:59'))");
    EXPECT_EQ(call("pomodoro_stats"), test::Json::parse(R"({"today":2,"week":4})"));
}

} // namespace
} // namespace brumeta::pomodoro
