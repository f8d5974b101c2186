#include "window_manager/module.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "hotkeys/hotkey_manager.hpp"
#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
namespace fa = platform::fake::accessibility;
using platform::Rect;
using test::Json;

HotkeySpec ctrl_alt(const char* key) {
    return {.alt = true, .ctrl = true, .shift = false, .meta = false, .key = key};
}

std::vector<std::string> wm_hotkeys() {
    std::vector<std::string> out;
    for (const auto& r : hotkey_manager::registrations()) {
        if (r.module == "window_manager") {
            out.push_back(spec_of(r.hotkey).accelerator_string());
        }
    }
    return out;
}

// Two applications: an editor with windows A (focused), B, C and a terminal with one window.
fa::Desktop two_apps() {
    return {.apps = {{.pid = 10,
                      .app_id = "Editor",
                      .windows = {{"A", Rect{0, 0, 400, 300}},
                                  {"B", Rect{50, 50, 400, 300}},
                                  {"C", Rect{90, 90, 400, 300}}}},
                     {.pid = 20, .app_id = "Terminal", .windows = {{"sh", Rect{500, 100, 600, 400}}}}},
            .focused = fa::WindowIndex{.app = 0, .window = 0}};
}

Rect frame_of(std::size_t app, std::size_t window) {
    return *fa::desktop().apps.at(app).windows.at(window).frame;
}

class WindowManagerTest : public test::AppTest {
  protected:
    std::string enable_wm() {
        fake::accessibility::set_trusted(true);
        ::testing::internal::CaptureStderr();
        enable("window_manager");
        return ::testing::internal::GetCapturedStderr();
    }
    void press(const char* key) { ASSERT_TRUE(fake::hotkeys::press(*ctrl_alt(key).to_hotkey())) << key; }
};

TEST_F(WindowManagerTest, FreshDatabaseListsTheThirteenDefaultsInOrder) {
    const char* const expected[][2] = {
        {"left_half", "ArrowLeft"},      {"right_half", "ArrowRight"}, {"top_half", "ArrowUp"},
        {"bottom_half", "ArrowDown"},    {"top_left", "KeyU"},         {"top_right", "KeyI"},
        {"bottom_left", "KeyJ"},         {"bottom_right", "KeyK"},     {"left_third", "KeyD"},
        {"center_third", "KeyF"},        {"right_third", "KeyG"},      {"maximize", "Enter"},
        {"cycle_same_app", "Backquote"},
    };
    auto want = Json::array();
    for (const auto& e : expected) {
        want.push_back({{"action", e[0]}, {"hotkey", to_json(ctrl_alt(e[1]))}});
    }
    EXPECT_EQ(call("wm_list_hotkeys"), want);
    EXPECT_TRUE(wm_hotkeys().empty()) << "nothing registered while disabled";
}

TEST_F(WindowManagerTest, EnablingRegistersOnePerActionAndDisablingDropsThem) {
    EXPECT_EQ(enable_wm(), "");
    auto registered = wm_hotkeys();
    std::ranges::sort(registered);
    std::vector<std::string> expected;
    for (const char* key : {"ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "KeyU", "KeyI", "KeyJ", "KeyK",
                            "KeyD", "KeyF", "KeyG", "Enter", "Backquote"}) {
        expected.push_back(std::string("ctrl+alt+") + key);
    }
    std::ranges::sort(expected);
    EXPECT_EQ(registered, expected);
    enable("window_manager", false);
    EXPECT_TRUE(wm_hotkeys().empty());
}

TEST_F(WindowManagerTest, WithoutAccessibilityTheLineIsWrittenAndHotkeysStillRegister) {
    fake::accessibility::set_trusted(false);
    ::testing::internal::CaptureStderr();
    enable("window_manager");
    EXPECT_EQ(
        ::testing::internal::GetCapturedStderr(),
        "[brumeta] Window Manager attivo ma Accessibility non concesso: le hotkey di snap non funzioneranno "
        "finche' il permesso non viene dato.\n");
    EXPECT_EQ(wm_hotkeys().size(), 13U);
}

TEST_F(WindowManagerTest, ASessionWhereNoProgramMovesWindowsSaysSoWithoutBlamingAPermission) {
    fake::accessibility::set_trusted(false);
    fake::session::set_display(platform::session::Display::wayland);
    fake::accessibility::withhold_control(true);
    ::testing::internal::CaptureStderr();
    enable("window_manager");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[brumeta] Window Manager non disponibile in questa sessione Wayland: il desktop non lascia "
              "spostare le finestre delle altre applicazioni\n");
}

TEST_F(WindowManagerTest, HotkeysSnapTheFocusedWindowOnTheWorkArea) {
    fa::set_desktop(two_apps());
    fa::set_work_area(Rect{0, 30, 1000, 600});
    enable_wm();
    press("ArrowLeft");
    EXPECT_EQ(frame_of(0, 0), (Rect{0, 30, 500, 600}));
    press("KeyG");
    EXPECT_EQ(frame_of(0, 0), (Rect{667, 30, 333, 600})) << "edges rounded to whole pixels";
    press("KeyG");
    EXPECT_EQ(frame_of(0, 0), (Rect{667, 30, 333, 600})) << "no memory of the last frame";
    EXPECT_EQ(frame_of(0, 1), (Rect{50, 50, 400, 300})) << "only the focused window moves";
}

TEST_F(WindowManagerTest, NoFocusedWindowMeansNothingMoves) {
    auto desktop = two_apps();
    desktop.focused.reset();
    fa::set_desktop(desktop);
    enable_wm();
    press("Enter");
    press("Backquote");
    EXPECT_TRUE(fa::window_log().empty());
}

TEST_F(WindowManagerTest, CycleRaisesTheNextWindowOfTheSameApplication) {
    fa::set_desktop(two_apps());
    enable_wm();
    press("Backquote");
    EXPECT_EQ(fa::desktop().focused, (fa::WindowIndex{.app = 0, .window = 1}));
    press("Backquote");
    press("Backquote");
    EXPECT_EQ(fa::desktop().focused, (fa::WindowIndex{.app = 0, .window = 0})) << "wraps around";
    EXPECT_EQ(fa::window_log(), (std::vector<std::string>{"raise:10:1", "raise:10:2", "raise:10:0"}));

    auto single = two_apps();
    single.focused = fa::WindowIndex{.app = 1, .window = 0};
    fa::set_desktop(single);
    press("Backquote");
    EXPECT_EQ(fa::desktop().focused, (fa::WindowIndex{.app = 1, .window = 0})) << "one window: nothing";
}

TEST_F(WindowManagerTest, CycleCrossesProcessesOfOneApplication) {
    // A second copy of the editor (another process, same class) takes its turn after C; a
    // window of a classless process cycles within that process only.
    auto desktop = two_apps();
    desktop.apps.push_back({.pid = 30, .app_id = "Editor", .windows = {{"D", Rect{10, 10, 300, 200}}}});
    desktop.apps.push_back({.pid = 40, .app_id = "", .windows = {{"x", Rect{}}, {"y", Rect{1, 1, 1, 1}}}});
    desktop.apps.push_back({.pid = 50, .app_id = "", .windows = {{"z", Rect{}}}});
    desktop.focused = fa::WindowIndex{.app = 0, .window = 2};
    fa::set_desktop(desktop);
    enable_wm();
    press("Backquote");
    EXPECT_EQ(fa::desktop().focused, (fa::WindowIndex{.app = 2, .window = 0}));
    press("Backquote");
    EXPECT_EQ(fa::desktop().focused, (fa::WindowIndex{.app = 0, .window = 0}));

    desktop.focused = fa::WindowIndex{.app = 3, .window = 1};
    fa::set_desktop(desktop);
    press("Backquote");
    EXPECT_EQ(fa::desktop().focused, (fa::WindowIndex{.app = 3, .window = 0}));
}

TEST_F(WindowManagerTest, SetHotkeyRefusesUnknownActionsAndStoresNothing) {
    const auto spec = to_json(ctrl_alt("KeyD"));
    for (const char* action : {"Maximize", "", "maximize "}) {
        EXPECT_EQ(invoke("wm_set_hotkey", {{"action", action}, {"spec", spec}}),
                  std::unexpected(std::string("azione sconosciuta: ") + action));
    }
    EXPECT_EQ(test::query_text("SELECT count(*) FROM app_settings WHERE key LIKE 'window_manager.hotkey.%'"),
              "0");
}

TEST_F(WindowManagerTest, SetHotkeyStoresAndReRegistersWithEarlierActionWinning) {
    enable_wm();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(call("wm_set_hotkey", {{"action", "top_left"}, {"spec", to_json(ctrl_alt("ArrowLeft"))}}),
              Json(nullptr));
    const auto log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.rfind("[brumeta] hotkey non registrabile per top_left: ", 0), 0U) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_EQ(wm_hotkeys().size(), 12U);
    EXPECT_EQ(test::query_text("SELECT value FROM app_settings WHERE key = 'window_manager.hotkey.top_left'"),
              R"({"alt":true,"ctrl":true,"shift":false,"meta":false,"key":"ArrowLeft"})");
    EXPECT_EQ(call("wm_list_hotkeys")[4]["hotkey"], to_json(ctrl_alt("ArrowLeft")));
}

TEST_F(WindowManagerTest, UnreadableStoredHotkeyFallsBackToTheDefault) {
    test::exec_sql(
        "INSERT INTO app_settings (key, value) VALUES ('window_manager.hotkey.maximize', '{oops')");
    EXPECT_EQ(call("wm_list_hotkeys")[11]["hotkey"], to_json(ctrl_alt("Enter")));
}

TEST_F(WindowManagerTest, ATakenCombinationIsLoggedAndTheOthersRegister) {
    fake::hotkeys::occupy(*ctrl_alt("KeyF").to_hotkey());
    const auto log = enable_wm();
    EXPECT_EQ(log.rfind("[brumeta] hotkey non registrabile per center_third: ", 0), 0U) << log;
    EXPECT_EQ(wm_hotkeys().size(), 12U);
}

// Layouts.

class LayoutTest : public WindowManagerTest {
  protected:
    std::int64_t save(const std::string& name) {
        EXPECT_EQ(call("wm_save_layout", {{"name", name}}), Json(nullptr));
        return call("wm_list_layouts")[0]["id"].get<std::int64_t>();
    }
    std::string stored_json(std::int64_t id) {
        return test::query_text("SELECT layout_json FROM window_layouts WHERE id = " + std::to_string(id));
    }
    void move_everything_away() {
        auto d = fa::desktop();
        for (auto& app : d.apps) {
            for (auto& w : app.windows) {
                w.frame = Rect{7, 7, 77, 77};
            }
        }
        fa::set_desktop(d);
    }
};

TEST_F(LayoutTest, SaveWritesEveryReadableWindowInApplicationOrder) {
    auto d = two_apps();
    d.apps[0].windows.push_back({std::nullopt, Rect{1, 2, 3, 4}});
    d.apps[0].windows.push_back({"no frame", std::nullopt});
    d.apps[1].windows[0].title = "";
    fa::set_desktop(d);
    const auto id = save("Lavoro");
    EXPECT_EQ(stored_json(id),
              R"([{"bundle_id":"Editor","title":"A","x":0.0,"y":0.0,"w":400.0,"h":300.0},)"
              R"({"bundle_id":"Editor","title":"B","x":50.0,"y":50.0,"w":400.0,"h":300.0},)"
              R"({"bundle_id":"Editor","title":"C","x":90.0,"y":90.0,"w":400.0,"h":300.0},)"
              R"({"bundle_id":"Editor","title":null,"x":1.0,"y":2.0,"w":3.0,"h":4.0},)"
              R"({"bundle_id":"Terminal","title":"","x":500.0,"y":100.0,"w":600.0,"h":400.0}])");
}

TEST_F(LayoutTest, ApplyRestoresFramesAndWorksWhileTheModuleIsOff) {
    const auto original = two_apps();
    fa::set_desktop(original);
    const auto id = save("Lavoro");
    move_everything_away();
    EXPECT_EQ(call("wm_apply_layout", {{"id", id}}), Json(nullptr));
    EXPECT_EQ(fa::desktop().apps, original.apps);
}

TEST_F(LayoutTest, MatchingWhenTitlesChangedAppsQuitOrTitlesRepeat) {
    const auto id = [&] {
        fa::set_desktop(two_apps());
        return save("prima");
    }();
    // The editor's titles changed and the terminal quit: every editor entry lands on the first
    // window, the last one (C's frame) winning; nothing else is touched.
    fa::set_desktop({.apps = {{.pid = 11,
                               .app_id = "Editor",
                               .windows = {{"X", Rect{7, 7, 7, 7}}, {"Y", Rect{8, 8, 8, 8}}}}},
                     .focused = std::nullopt});
    EXPECT_EQ(call("wm_apply_layout", {{"id", id}}), Json(nullptr));
    EXPECT_EQ(frame_of(0, 0), (Rect{90, 90, 400, 300}));
    EXPECT_EQ(frame_of(0, 1), (Rect{8, 8, 8, 8}));
    EXPECT_EQ(fa::window_log(), (std::vector<std::string>{"frame:11:0"})) << "one move per window";

    // Two windows now carry the saved title "B": the first of them moves, the second stays.
    fa::set_desktop({.apps = {{.pid = 12,
                               .app_id = "Editor",
                               .windows = {{"B", Rect{7, 7, 7, 7}}, {"B", Rect{8, 8, 8, 8}}}}},
                     .focused = std::nullopt});
    EXPECT_EQ(call("wm_apply_layout", {{"id", id}}), Json(nullptr));
    EXPECT_EQ(frame_of(0, 1), (Rect{8, 8, 8, 8}));
}

TEST_F(LayoutTest, CorruptOrMissingLayoutsFailBeforeAnythingMoves) {
    fa::set_desktop(two_apps());
    const char* const corrupt[] = {
        "[{\"bundle_id\":\"Editor\",\"title\":\"A\",\"x\":1,\"y\":1,\"w\":1,\"h\":1},",
        R"({"bundle_id":"Editor","x":1,"y":1,"w":1,"h":1})",
        R"([{"bundle_id":"Editor","title":"A","x":1,"y":1,"w":1,"h":1},{"bundle_id":"Editor","x":"1","y":1,"w":1,"h":1}])",
    };
    for (const char* text : corrupt) {
        test::exec_sql("DELETE FROM window_layouts");
        test::exec_sql(std::string("INSERT INTO window_layouts (name, layout_json) VALUES ('x', '") + text +
                       "')");
        const auto id = call("wm_list_layouts")[0]["id"];
        const auto result = invoke("wm_apply_layout", {{"id", id}});
        ASSERT_FALSE(result) << text;
        EXPECT_NE(result.error().find("[json.exception."), std::string::npos) << result.error();
        EXPECT_EQ(call("wm_list_layouts").size(), 1U) << "the row stays";
    }
    EXPECT_EQ(invoke("wm_apply_layout", {{"id", 424242}}),
              std::unexpected(std::string("nessun layout con id 424242")));
    EXPECT_TRUE(fa::window_log().empty());
    EXPECT_EQ(fa::desktop().apps, two_apps().apps);
}

TEST_F(LayoutTest, AWindowClosedBetweenListingAndMovingIsSkipped) {
    fa::set_desktop(two_apps());
    const auto id = save("l");
    move_everything_away();
    fa::on_windows_listed([] { fa::close_window({.app = 1, .window = 0}); });
    EXPECT_EQ(call("wm_apply_layout", {{"id", id}}), Json(nullptr));
    EXPECT_EQ(frame_of(0, 0), (Rect{0, 0, 400, 300}));
    EXPECT_TRUE(fa::desktop().apps[1].windows.empty());
}

TEST_F(LayoutTest, ADesktopThatDoesNotAnswerOrMoveIsAnErrorAndStoresNothing) {
    fa::set_desktop(two_apps());
    const auto id = save("prima");
    move_everything_away();
    const std::string silent = "KWin non risponde: impossibile leggere le finestre";
    fa::stop_answering(silent);
    EXPECT_EQ(invoke("wm_save_layout", {{"name", "vuoto"}}), std::unexpected(silent));
    EXPECT_EQ(call("wm_list_layouts").size(), 1U) << "no empty layout stored";
    EXPECT_EQ(invoke("wm_apply_layout", {{"id", id}}), std::unexpected(silent));
    fa::stop_answering(std::nullopt);

    fa::refuse_moves(true);
    EXPECT_EQ(invoke("wm_apply_layout", {{"id", id}}),
              std::unexpected(std::string("il desktop non ha spostato 4 finestre su 4")));
    fa::refuse_moves(false);
    auto d = fa::desktop();
    d.apps[0].windows[1].frame = Rect{50, 50, 400, 300}; // already where the layout wants it
    fa::set_desktop(d);
    fa::refuse_moves(true);
    EXPECT_EQ(invoke("wm_apply_layout", {{"id", id}}),
              std::unexpected(std::string("il desktop non ha spostato 3 finestre su 3")));
}

TEST_F(LayoutTest, NamesAreStoredAsGivenListedNewestFirstAndDeletable) {
    const std::string names[] = {
        "",      std::string(10000, 'x'), "it's \"quoted\"", "'); DROP TABLE window_layouts; --", "Lavoro",
        "Lavoro"};
    for (const auto& n : names) {
        EXPECT_EQ(call("wm_save_layout", {{"name", n}}), Json(nullptr));
    }
    test::exec_sql("UPDATE window_layouts SET created_at = datetime('now', '-' || (10 - id) || ' seconds')");
    const auto listed = call("wm_list_layouts");
    ASSERT_EQ(listed.size(), 6U);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(listed[i]["name"], names[5 - i]);
        EXPECT_EQ(listed[i].begin().key(), "id");
    }
    EXPECT_EQ(stored_json(listed[0]["id"].get<std::int64_t>()), "[]") << "no windows: an empty layout";
    EXPECT_EQ(call("wm_delete_layout", {{"id", listed[0]["id"]}}), Json(nullptr));
    EXPECT_EQ(call("wm_delete_layout", {{"id", 999999}}), Json(nullptr)) << "a missing id is not an error";
    EXPECT_EQ(call("wm_list_layouts").size(), 5U);
}

} // namespace
} // namespace brumeta
