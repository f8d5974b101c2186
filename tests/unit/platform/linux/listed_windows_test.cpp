#include "platform/linux/listed_windows.hpp"

#include <gtest/gtest.h>

namespace brumeta::platform::linux_desktop::listed_windows {
namespace {

namespace ax = accessibility;

ListedWindow listed(std::uint64_t id, std::optional<std::int32_t> pid, std::string app_id,
                    bool focused = false) {
    return {.window = {id},
            .pid = pid,
            .app_id = std::move(app_id),
            .title = "w" + std::to_string(id),
            .frame = {10.0 * static_cast<double>(id), 0, 100, 50},
            .focused = focused};
}

// Two terminals in two processes, an editor with two windows, one window of the editor's
// process that names no application, two such windows of another process, one without a pid,
// and our own panel.
const List desktop = {
    listed(1, 100, "terminale"), listed(2, 200, "editor"),    listed(3, 101, "terminale", true),
    listed(4, 200, "editor"),    listed(5, 200, ""),          listed(6, 300, ""),
    listed(7, 300, ""),          listed(8, std::nullopt, ""), listed(9, 42, "brumeta"),
};

std::vector<ax::Window> windows(std::initializer_list<std::uint64_t> ids) {
    std::vector<ax::Window> out;
    for (auto id : ids) {
        out.push_back({id});
    }
    return out;
}

TEST(ListedWindows, AnApplicationIsItsIdAcrossProcessesAndAWindowWithoutOneStandsForItsProcess) {
    const struct {
        std::uint64_t window;
        std::vector<ax::Window> same_app;
    } cases[] = {
        {1, windows({1, 3})}, // one app_id in two processes
        {4, windows({2, 4})}, // the editor's window without an app_id is not the editor's
        {5, windows({5})},    // no app_id: the windows of its process that name none either
        {6, windows({6, 7})}, //
        {8, windows({8})},    // neither app_id nor pid: alone
        {99, windows({})},    // not listed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(of_same_app(desktop, {c.window}), c.same_app) << "window " << c.window;
    }
    EXPECT_EQ(of_pid(desktop, 200), windows({2, 4, 5}));
    EXPECT_EQ(focused(desktop), ax::Window{3});
    EXPECT_EQ(focused(List{listed(1, 1, "a")}), std::nullopt);
    EXPECT_EQ(pid_of(desktop, {8}), std::nullopt);
    EXPECT_EQ(pid_of(desktop, {7}), 300);
}

TEST(ListedWindows, RunningAppsAreOnePerProcessWithAnIdAndNeverOurOwn) {
    const std::vector<ax::RunningApp> expected = {{.pid = 100, .app_id = "terminale"},
                                                  {.pid = 200, .app_id = "editor"},
                                                  {.pid = 101, .app_id = "terminale"}};
    EXPECT_EQ(running_apps(desktop, 42), expected);
}

TEST(ListedWindows, DescribeAnswersSideBySideAndNothingForAWindowThatIsGone) {
    const auto described = describe(desktop, windows({4, 99, 1}));
    ASSERT_EQ(described.size(), 3U);
    EXPECT_EQ(described[0].title, "w4");
    EXPECT_EQ(described[0].frame, (Rect{40, 0, 100, 50}));
    EXPECT_FALSE(described[1].title.has_value());
    EXPECT_FALSE(described[1].frame.has_value());
    EXPECT_EQ(described[2].title, "w1");
}

} // namespace
} // namespace brumeta::platform::linux_desktop::listed_windows
