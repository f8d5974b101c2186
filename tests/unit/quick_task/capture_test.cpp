#include <gtest/gtest.h>

#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta::quick_task {
namespace {

namespace fake = platform::fake;

class QuickTaskTest : public test::AppTest {};

TEST_F(QuickTaskTest, SendsTheTrimmedTitleThenLogsIt) {
    const std::string odd = "-x \"q\" \\ due:tomorrow +tag";
    EXPECT_EQ(call("quick_task_capture", {{"title", "  compra  il latte\u00A0\n"}}), nullptr);
    EXPECT_EQ(call("quick_task_capture", {{"title", odd}}), nullptr);
    EXPECT_EQ(call("quick_task_capture", {{"title", " \t\u3000"}}), nullptr);
    EXPECT_EQ(fake::task_store::tasks(), (std::vector<std::string>{"compra  il latte", odd}));
    const auto recent = call("quick_task_recent");
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].size(), 3u);
    EXPECT_EQ(recent[0]["created_at"].get<std::string>().size(), 19u);
}

TEST_F(QuickTaskTest, AFailedSendLogsNothing) {
    fake::task_store::fail("task ha restituito un errore");
    EXPECT_EQ(invoke("quick_task_capture", {{"title", "x"}}).error(), "task ha restituito un errore");
    EXPECT_EQ(call("quick_task_recent"), test::Json::array());
}

TEST_F(QuickTaskTest, RecentListsTheLastFiveNewestFirst) {
    for (int i = 1; i <= 6; ++i) {
        test::exec_sql("INSERT INTO captured_tasks (title, created_at) VALUES ('t" + std::to_string(i) +
                       "', '2024-01-01 00:00:0" + std::to_string(i) + "')");
    }
    std::string titles;
    for (const auto& task : call("quick_task_recent")) {
        titles += task["title"].get<std::string>() + " ";
    }
    EXPECT_EQ(titles, "t6 t5 t4 t3 t2 ");
    EXPECT_EQ(call("quick_task_recent")[0].dump(),
              R"({"id":6,"title":"t6","created_at":"2024-01-01 00:00:06"})");
}

TEST_F(QuickTaskTest, LoggingFailureIsReportedAfterTheSend) {
    test::exec_sql("DROP TABLE captured_tasks");
    auto out = invoke("quick_task_capture", {{"title", "x"}});
    ASSERT_FALSE(out);
    EXPECT_NE(out.error().find("captured_tasks"), std::string::npos);
    EXPECT_EQ(fake::task_store::tasks(), std::vector<std::string>{"x"});
}

} // namespace
} // namespace brumeta::quick_task
