// The window rules every desktop shares: applications, merging and rounding of frames asked
// for, and when a frame counts as arrived.
#include "window_manager/windows.hpp"

#include <gtest/gtest.h>

namespace brumeta::window_manager::windows {
namespace {

using platform::windows::Listed;
using namespace rules;

Listed listed(std::uint64_t id, std::optional<std::int32_t> pid, std::string app_id, bool focused = false) {
    return {.id = id,
            .pid = pid,
            .app_id = std::move(app_id),
            .title = "w" + std::to_string(id),
            .frame = Rect{10.0 * static_cast<double>(id), 0, 100, 50},
            .focused = focused,
            .held = false};
}

// Two terminals in two processes, an editor with two windows, one window of the editor's
// process that names no application, two such windows of another process, one without a pid,
// and our own panel.
const List desktop = {
    listed(1, 100, "terminale"), listed(2, 200, "editor"),    listed(3, 101, "terminale", true),
    listed(4, 200, "editor"),    listed(5, 200, ""),          listed(6, 300, ""),
    listed(7, 300, ""),          listed(8, std::nullopt, ""), listed(9, 42, "brumeta"),
};

std::vector<Window> ids(std::initializer_list<std::uint64_t> list) {
    std::vector<Window> out;
    for (auto id : list) {
        out.push_back({id});
    }
    return out;
}

TEST(WindowRules, AnApplicationIsItsIdAcrossProcessesAndAWindowWithoutOneStandsForItsProcess) {
    const struct {
        std::uint64_t window;
        std::vector<Window> same_app;
    } cases[] = {
        {1, ids({1, 3})}, // one app_id in two processes
        {4, ids({2, 4})}, // the editor's window without an app_id is not the editor's
        {5, ids({5})},    // no app_id: the windows of its process that name none either
        {6, ids({6, 7})}, //
        {8, ids({8})},    // neither app_id nor pid: alone
        {99, ids({})},    // not listed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(of_same_app(desktop, {c.window}), c.same_app) << "window " << c.window;
    }
    EXPECT_EQ(of_pid(desktop, 200), ids({2, 4, 5}));
    EXPECT_EQ(focused(desktop), Window{3});
    EXPECT_EQ(focused(List{listed(1, 1, "a")}), std::nullopt);
    EXPECT_EQ(pid_of(desktop, {8}), std::nullopt);
    EXPECT_EQ(pid_of(desktop, {7}), 300);
    const std::vector<RunningApp> running = {{.pid = 100, .app_id = "terminale"},
                                             {.pid = 200, .app_id = "editor"},
                                             {.pid = 101, .app_id = "terminale"}};
    EXPECT_EQ(running_apps(desktop, 42), running) << "one per process with an id, never our own";
}

TEST(WindowRules, DescribeAnswersSideBySideAndNothingForAWindowThatIsGone) {
    auto list = desktop;
    list[0].title = std::nullopt;
    list[0].frame = std::nullopt;
    const std::vector<Description> expected = {{.title = "w4", .frame = Rect{40, 0, 100, 50}},
                                               {},
                                               {},
                                               {.title = "w3", .frame = Rect{30, 0, 100, 50}}};
    EXPECT_EQ(describe(list, ids({4, 99, 1, 3})), expected);
}

TEST(WindowRules, FramesAskedForAreRoundedAtTheirEdgesAndTheLastChangeOfAWindowWins) {
    const struct {
        Rect asked;
        Rect rounded;
    } cases[] = {
        // Thirds of 1000: the middle one is 333 wide, its neighbours 333 and 334, no gap.
        {{0, 30, 1000.0 / 3, 600}, {0, 30, 333, 600}},
        {{1000.0 / 3, 30, 1000.0 / 3, 600}, {333, 30, 334, 600}},
        {{2000.0 / 3, 30, 1000.0 / 3, 600}, {667, 30, 333, 600}},
        {{-10.4, -0.6, 20.2, 0.2}, {-10, -1, 20, 1}},
        {{5, 5, 0, 0}, {5, 5, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(whole_pixels(c.asked), c.rounded) << c.asked.x << "," << c.asked.y;
    }
    const std::vector<FrameChange> merged_changes =
        merged({{{1}, {0, 0, 10.4, 10}}, {{2}, {1, 1, 1, 1}}, {{1}, {5, 5, 5.5, 5}}, {{3}, {2, 2, 2, 2}}});
    const std::vector<FrameChange> expected = {{{2}, {1, 1, 1, 1}}, {{1}, {5, 5, 6, 5}}, {{3}, {2, 2, 2, 2}}};
    EXPECT_EQ(merged_changes, expected) << "a window named twice ends where its last change puts it";
}

TEST(WindowRules, AFrameArrivesWhenShownFreeOfTheDesktopsHold) {
    List list = {listed(1, 1, "a"), listed(2, 1, "a"), listed(3, 1, "a")};
    list[0].frame = Rect{10.2, 0, 99.6, 50}; // shown at fractional points (a scaled display)
    list[1].held = true;                     // maximized or tiled where it is wanted
    list[2].frame = std::nullopt;
    const struct {
        FrameChange wanted;
        bool arrived;
    } cases[] = {
        {{{1}, {10, 0, 100, 50}}, true},  {{{1}, {10, 0, 100, 51}}, false},
        {{{2}, {20, 0, 100, 50}}, false}, {{{3}, {0, 0, 1, 1}}, true}, // unreadable: nothing more to ask
        {{{99}, {0, 0, 1, 1}}, true},                                  // gone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(arrived(list, c.wanted), c.arrived) << "window " << c.wanted.window.id;
    }
}

} // namespace
} // namespace brumeta::window_manager::windows
