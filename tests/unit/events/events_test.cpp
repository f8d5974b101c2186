#include "events/events.hpp"

#include <gtest/gtest.h>

#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta::app {
namespace {

namespace fake = platform::fake;

class EventsTest : public ::testing::Test {
  protected:
    void SetUp() override { test::reset_process_state(); }
    void TearDown() override { test::reset_process_state(); }
};

TEST_F(EventsTest, CoreListenersRunBeforeTheViewsAndOnlyForEventsToEveryView) {
    std::vector<std::string> seen;
    fake::shell::set_event_sink([&seen](const fake::shell::EmittedEvent& e) {
        seen.push_back("view " + e.event + (e.target ? " -> " + *e.target : ""));
    });
    events::listen("modules://changed", [&seen](const events::Json& payload) {
        seen.push_back("core " + payload.dump());
        // A listener may emit in its turn.
        events::emit("shelf://opened", nullptr, std::string("shelf"));
    });
    events::listen("modules://changed", [&seen](const events::Json&) { seen.push_back("core again"); });
    events::listen("shelf://opened", [&seen](const events::Json&) { seen.push_back("core shelf"); });

    events::emit("modules://changed", events::Json::array({1}));
    events::emit("shelf://opened", nullptr, std::string("shelf"));

    EXPECT_EQ(seen, (std::vector<std::string>{"core [1]", "view shelf://opened -> shelf", "core again",
                                              "view modules://changed", "view shelf://opened -> shelf"}));
}

} // namespace
} // namespace brumeta::app
