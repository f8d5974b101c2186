#include "window_manager/geometry.hpp"

#include <gtest/gtest.h>

#include "window_manager/cycling.hpp"
#include "window_manager/layout_json.hpp"

namespace brumeta::window_manager {
namespace {

using platform::Rect;

struct SnapCase {
    Rect display;
    const char* action;
    Rect expected;
};

TEST(SnapGeometry, EveryActionOnItsDisplay) {
    const Rect mac{0, 0, 1440, 900};
    const Rect narrow{0, 0, 1000, 600};
    const Rect right_of_main{1920, -100, 1280, 800};
    const double third = 1000.0 / 3;
    const SnapCase cases[] = {
        {mac, "left_half", {0, 0, 720, 900}},
        {mac, "right_half", {720, 0, 720, 900}},
        {mac, "top_half", {0, 0, 1440, 450}},
        {mac, "bottom_half", {0, 450, 1440, 450}},
        {mac, "top_left", {0, 0, 720, 450}},
        {mac, "top_right", {720, 0, 720, 450}},
        {mac, "bottom_left", {0, 450, 720, 450}},
        {mac, "bottom_right", {720, 450, 720, 450}},
        {mac, "left_third", {0, 0, 480, 900}},
        {mac, "center_third", {480, 0, 480, 900}},
        {mac, "right_third", {960, 0, 480, 900}},
        {mac, "maximize", {0, 0, 1440, 900}},
        // Unrounded thirds; the right third starts at third + third.
        {narrow, "left_third", {0, 0, third, 600}},
        {narrow, "center_third", {third, 0, third, 600}},
        {narrow, "right_third", {third + third, 0, third, 600}},
        // A display whose origin is not the global origin.
        {right_of_main, "bottom_right", {2560, 300, 640, 400}},
        {right_of_main, "center_third", {1920 + (1280.0 / 3), -100, 1280.0 / 3, 800}},
        {right_of_main, "maximize", right_of_main},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(snap_rect(c.action, c.display), c.expected) << c.action;
    }
}

TEST(SnapGeometry, NonSnapNamesHaveNoRect) {
    for (const char* name : {"cycle_same_app", "Maximize", ""}) {
        EXPECT_EQ(snap_rect(name, {0, 0, 100, 100}), std::nullopt) << name;
    }
}

TEST(SnapGeometry, RightThirdIsThirdPlusThirdNotWidthLessThird) {
    const auto r = snap_rect("right_third", {0, 0, 1000, 600});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->x, (1000.0 / 3) + (1000.0 / 3));
    EXPECT_NEAR(r->x, 666.6666666, 1e-6);
}

struct CycleCase {
    const char* what;
    WindowFacts focused;
    std::vector<WindowFacts> windows;
    std::optional<std::size_t> next;
};

TEST(WindowCycling, NextWindowOfTheApplication) {
    const Rect at{10, 20, 300, 200};
    const Rect same_place_other_size{10, 20, 999, 999};
    const WindowFacts a{"A", at};
    const WindowFacts b{"B", Rect{50, 50, 300, 200}};
    const WindowFacts w3{"C", Rect{90, 90, 300, 200}};
    const CycleCase cases[] = {
        {"A focused of A,B,C raises B", a, {a, b, w3}, 1},
        {"C focused wraps to A", w3, {a, b, w3}, 0},
        {"focused not found raises the second", WindowFacts{"Z", at}, {a, b, w3}, 1},
        {"one window: nothing", a, {a}, std::nullopt},
        {"no windows: nothing", a, {}, std::nullopt},
        {"equal titles at one position: the first is the focused one",
         WindowFacts{"X", at},
         {WindowFacts{"X", at}, WindowFacts{"X", at}, b},
         1},
        {"sizes are not compared", WindowFacts{"A", same_place_other_size}, {b, a, w3}, 2},
        {"absent title matches only absent",
         WindowFacts{std::nullopt, at},
         {WindowFacts{"", at}, WindowFacts{std::nullopt, at}},
         0},
        {"empty title matches only empty",
         WindowFacts{"", at},
         {WindowFacts{std::nullopt, at}, WindowFacts{"", at}, b},
         2},
        {"absent frame matches only absent",
         WindowFacts{"A", std::nullopt},
         {a, WindowFacts{"A", std::nullopt}, b},
         2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(next_in_cycle(c.focused, c.windows), c.next) << c.what;
    }
}

TEST(LayoutJson, WrittenWithMembersInOrderAndNumbersAsDoubles) {
    const std::vector<LayoutWindow> windows{
        {.bundle_id = "org.Editor", .title = "main.cpp", .x = 0, .y = 0, .w = 720, .h = 900},
        {.bundle_id = "Terminal", .title = std::nullopt, .x = 1000.0 / 3, .y = -10, .w = 1.5, .h = 2},
    };
    const auto text = layout_to_json_text(windows);
    EXPECT_EQ(text,
              R"([{"bundle_id":"org.Editor","title":"main.cpp","x":0.0,"y":0.0,"w":720.0,"h":900.0},)"
              R"({"bundle_id":"Terminal","title":null,"x":333.3333333333333,"y":-10.0,"w":1.5,"h":2.0}])");
    EXPECT_EQ(layout_from_json_text(text), windows);
    EXPECT_EQ(layout_to_json_text({}), "[]");
}

TEST(LayoutJson, ReadsIntegersAbsentTitlesAndIgnoresOtherMembers) {
    const auto read = layout_from_json_text(R"([{"x":1,"extra":[1],"h":4,"w":3,"y":2,"bundle_id":"b"}])");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, (std::vector<LayoutWindow>{
                         {.bundle_id = "b", .title = std::nullopt, .x = 1, .y = 2, .w = 3, .h = 4}}));
}

TEST(LayoutJson, UnreadableTextIsRefusedWithTheReadersMessage) {
    struct Case {
        const char* text;
        const char* message_part;
    };
    const Case cases[] = {
        {"[{", "parse error"},
        {"", "parse error"},
        {R"({"bundle_id":"b"})", "type must be array"},
        {"[1]", "cannot use at()"},
        {R"([{"bundle_id":"b","x":1,"y":2,"w":3}])", "key 'h' not found"},
        {R"([{"bundle_id":"b","x":"1","y":2,"w":3,"h":4}])", "type must be number"},
        {R"([{"bundle_id":7,"x":1,"y":2,"w":3,"h":4}])", "type must be string"},
        {R"([{"bundle_id":"b","title":5,"x":1,"y":2,"w":3,"h":4}])", "type must be string"},
        {R"([{"bundle_id":"b","x":true,"y":2,"w":3,"h":4}])", "type must be number"},
    };
    for (const auto& c : cases) {
        const auto read = layout_from_json_text(c.text);
        ASSERT_FALSE(read) << c.text;
        EXPECT_NE(read.error().find(c.message_part), std::string::npos) << c.text << ": " << read.error();
    }
}

TEST(LayoutMatching, SavedEntryFindsItsWindow) {
    using Titles = std::vector<std::optional<std::string>>;
    struct Case {
        const char* what;
        std::optional<std::string> saved;
        Titles titles;
        std::optional<std::size_t> target;
    };
    const Case cases[] = {
        {"equal title", "B", {"A", "B"}, 1},
        {"titles changed: the first window", "old", {"A", "B"}, 0},
        {"two windows with the title: the first of them", "B", {"A", "B", "B"}, 1},
        {"absent title matches an unreadable one", std::nullopt, {"", std::nullopt}, 1},
        {"empty title matches only empty", "", {std::nullopt, ""}, 1},
        {"no windows", "A", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout_target(c.saved, c.titles), c.target) << c.what;
    }
}

} // namespace
} // namespace brumeta::window_manager
