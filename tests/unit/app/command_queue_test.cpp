// The views' commands in arrival order, with the one that waits on something outside the
// process off the caller's thread. Views submit on the UI loop, and a command's thread hands
// its answer back there: the test's thread plays that loop (fake::shell::run_posted), so a
// test is over only once the queue's own work after the last answer has run.
#include "app/command_queue.hpp"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fake/controls.hpp"

namespace brumeta {
namespace {

using app::Command;
using app::Json;
using command::Runs;
using namespace std::chrono_literals;

class CommandQueueTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::fake::shell::hold_posted(true); }
    void TearDown() override { platform::fake::shell::hold_posted(false); }

    // Records the name of each command as it is answered, with its result.
    app::Answer record(const std::string& name) {
        return [this, name](std::optional<app::CommandResult> result) {
            std::scoped_lock lock(mutex_);
            answered_.push_back(name + "=" + (result && *result ? (*result)->dump() : "error"));
        };
    }
    std::vector<std::string> answered() {
        std::scoped_lock lock(mutex_);
        return answered_;
    }
    // Plays the UI loop until `count` answers have come.
    bool wait_for(std::size_t count) {
        return platform::fake::shell::run_posted([this, count] { return answered().size() >= count; }, 30s);
    }

    static Command returning(const std::string& name, int value, Runs runs = Runs::in_order) {
        return {name, [value](const command::Reader&) -> command::Result { return Json(value); }, runs};
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> answered_;
};

TEST_F(CommandQueueTest, ACommandWaitingOutsideHoldsBackLaterOnesButNotWindowRequests) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    const Command slow{"slow",
                       [&started, released](const command::Reader&) -> command::Result {
                           started.set_value();
                           released.wait();
                           return Json("fatto");
                       },
                       Runs::off_ui_loop};
    const Command first = returning("first", 1);
    const Command second = returning("second", 2);
    const Command hide = returning("hide", 3, Runs::at_once);

    app::submit(first, Json::object(), record("first"));
    // The caller gets its thread back while the slow command waits.
    app::submit(slow, Json::object(), record("slow"));
    ASSERT_EQ(started.get_future().wait_for(30s), std::future_status::ready);
    app::submit(second, Json::object(), record("second"));
    app::submit(hide, Json::object(), record("hide"));
    EXPECT_EQ(answered(), (std::vector<std::string>{"first=1", "hide=3"}));

    release.set_value();
    ASSERT_TRUE(wait_for(4));
    EXPECT_EQ(answered(), (std::vector<std::string>{"first=1", "hide=3", "slow=\"fatto\"", "second=2"}));
}

TEST_F(CommandQueueTest, AFailingCommandAnswersAnErrorAndTheNextOneStillRuns) {
    const Command throws_here{
        "throws", [](const command::Reader&) -> command::Result { throw std::runtime_error("rotto"); }};
    const Command throws_away{
        "throws_away", [](const command::Reader&) -> command::Result { throw std::runtime_error("rotto"); },
        Runs::off_ui_loop};
    const Command after = returning("after", 7);
    std::optional<app::CommandResult> error;
    app::submit(throws_here, Json::object(),
                [&error](std::optional<app::CommandResult> r) { error = std::move(r); });
    ASSERT_TRUE(error && !*error);
    EXPECT_EQ(error->error(), "errore interno in throws: rotto");

    app::submit(throws_away, Json::object(), record("throws_away"));
    app::submit(after, Json::object(), record("after"));
    ASSERT_TRUE(wait_for(2));
    EXPECT_EQ(answered(), (std::vector<std::string>{"throws_away=error", "after=7"}));
}

// A view's reply may only be let go on the UI loop: whatever the answer holds is released there,
// even when the loop gets to the answer before the command's thread has finished.
TEST_F(CommandQueueTest, AnAnswerFromAnotherThreadIsCalledAndReleasedOnTheUiLoop) {
    struct Reply {
        std::shared_ptr<std::atomic<std::thread::id>> released_on;
        explicit Reply(std::shared_ptr<std::atomic<std::thread::id>> on) : released_on(std::move(on)) {}
        Reply(const Reply&) = delete;
        Reply& operator=(const Reply&) = delete;
        ~Reply() { *released_on = std::this_thread::get_id(); }
    };
    auto released_on = std::make_shared<std::atomic<std::thread::id>>();
    std::atomic<std::thread::id> answered_on;
    const Command away = returning("away", 5, Runs::off_ui_loop);
    {
        auto reply = std::make_shared<Reply>(released_on);
        app::submit(away, Json::object(), [reply, &answered_on](std::optional<app::CommandResult> /*r*/) {
            answered_on = std::this_thread::get_id();
        });
    }
    const bool answered = platform::fake::shell::run_posted(
        [&] { return answered_on.load() != std::thread::id{}; }, std::chrono::seconds(30));
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered_on.load(), std::this_thread::get_id());
    for (int i = 0; i < 3000 && released_on->load() == std::thread::id{}; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(released_on->load(), std::this_thread::get_id());
}

TEST_F(CommandQueueTest, AnUnknownNameAnswersNothing) {
    bool called = false;
    app::submit("nessun_comando", Json::object(), [&called](std::optional<app::CommandResult> r) {
        called = true;
        EXPECT_FALSE(r.has_value());
    });
    EXPECT_TRUE(called);
}

} // namespace
} // namespace brumeta
