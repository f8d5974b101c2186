// Window control on a headless Sway or KWin (the first argument), on native GTK windows: the real
// app's snap actions and same-app cycling through `brumeta --action`, and a saved layout applied
// in this process, all measured on the outer frames as the compositor reports them
// (swaymsg -t get_tree, a KWin script).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "../unit/support/temp_dir.hpp"
#include "db/connection.hpp"
#include "pixel_frame.hpp"
#include "wayland_app_fixture.hpp"
#include "window_manager/layouts.hpp"
#include "window_manager/windows.hpp"

namespace brumeta::wayland_e2e {
namespace {

namespace ax = window_manager::windows;
using test_wayland::HeadlessCompositor;
using test_wayland::HeadlessKwin;
using test_wayland::HeadlessSway;

HeadlessCompositor* DESKTOP = nullptr;

// One window as the compositor shows it: outer frame in whole pixels.
struct Seen {
    std::string title;
    long x = 0;
    long y = 0;
    long w = 0;
    long h = 0;
    bool focused = false;
};

using Frame = test_common::PixelFrame;

void sway_views(const nlohmann::json& node, const std::string& app_id, std::vector<Seen>& out) {
    if (node.value("app_id", nlohmann::json()).is_string() && node["app_id"] == app_id) {
        // Sway's rect leaves the title bar out; deco_rect is the title bar.
        const auto& r = node["rect"];
        const long title_bar = node["deco_rect"].value("height", 0L);
        out.push_back({node.value("name", ""), r.value("x", 0L), r.value("y", 0L) - title_bar,
                       r.value("width", 0L), r.value("height", 0L) + title_bar,
                       node.value("focused", false)});
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const auto& child : node.value(children, nlohmann::json::array())) {
            sway_views(child, app_id, out);
        }
    }
}

// The windows of `app_id`, in the compositor's order.
std::vector<Seen> windows_of(const std::string& app_id) {
    std::vector<Seen> out;
    if (auto* sway = dynamic_cast<HeadlessSway*>(DESKTOP)) {
        const auto tree = nlohmann::json::parse(sway->swaymsg({"-t", "get_tree"}), nullptr, false);
        if (!tree.is_discarded()) {
            sway_views(tree, app_id, out);
        }
        return out;
    }
    auto& kwin = dynamic_cast<HeadlessKwin&>(*DESKTOP);
    const auto lines = kwin.run_script("const all = workspace.clientList();\n"
                                       "for (let i = 0; i < all.length; ++i) {\n"
                                       "  const c = all[i], g = c.frameGeometry;\n"
                                       "  if (c.resourceClass == '" +
                                       app_id +
                                       "')\n"
                                       "    say(c.caption, g.x, g.y, g.width, g.height, c.active);\n"
                                       "}\n");
    for (const auto& line : lines.value_or(std::vector<std::string>{})) {
        std::istringstream in(line);
        Seen s;
        double x = 0;
        double y = 0;
        double w = 0;
        double h = 0;
        std::string active;
        in >> s.title >> x >> y >> w >> h >> active;
        s.x = std::lround(x);
        s.y = std::lround(y);
        s.w = std::lround(w);
        s.h = std::lround(h);
        s.focused = active == "true";
        out.push_back(s);
    }
    return out;
}

std::optional<Seen> window_titled(const std::string& app_id, const std::string& title) {
    for (auto& s : windows_of(app_id)) {
        if (s.title == title) {
            return s;
        }
    }
    return std::nullopt;
}

std::optional<Frame> frame_of(const std::string& app_id, const std::string& title) {
    const auto s = window_titled(app_id, title);
    return s ? std::optional<Frame>(Frame{s->x, s->y, s->w, s->h}) : std::nullopt;
}

bool focused(const std::string& app_id, const std::string& title) {
    const auto s = window_titled(app_id, title);
    return s && s->focused;
}

// Gives the window the focus from outside, as a click on it would.
void focus(const std::string& app_id, const std::string& title) {
    if (auto* sway = dynamic_cast<HeadlessSway*>(DESKTOP)) {
        sway->swaymsg({"[app_id=\"" + app_id + "\" title=\"" + title + "\"] focus"});
    } else {
        dynamic_cast<HeadlessKwin&>(*DESKTOP).run_script("const all = workspace.clientList();\n"
                                                         "for (let i = 0; i < all.length; ++i)\n"
                                                         "  if (all[i].resourceClass == '" +
                                                         app_id + "' && all[i].caption == '" + title +
                                                         "') workspace.activeClient = all[i];\n");
    }
    ASSERT_TRUE(eventually([&] { return focused(app_id, title); })) << title;
}

// A native GTK window of `app_id` titled `title`, up once it has the keyboard focus.
std::unique_ptr<test_process::Process> open_window(const std::string& app_id, const std::string& title) {
    auto env = DESKTOP->client_env();
    env.emplace_back("GDK_BACKEND=wayland");
    auto window = std::make_unique<test_process::Process>(test_process::Options{
        .argv = {"/usr/bin/python3", BRUMETA_TEXT_WINDOW, app_id, title}, .env = env, .pipe_stdout = true});
    EXPECT_TRUE(window->read_line_starting("ready", 60s)) << title;
    return window;
}

bool run_action(const WaylandApp& fixture, const std::string& action) {
    test_process::Process remote(
        {.argv = {BRUMETA_EXECUTABLE, "--action", action}, .env = fixture.app_env()});
    return remote.wait(30s) == 0;
}

constexpr const char* app_a = "brumeta-prova-a";
constexpr const char* app_b = "brumeta-prova-b";

TEST(WaylandWindows, ActionsSnapTheFocusedWindowToTheUsableAreaAndCycleWithinItsApplication) {
    WaylandApp fixture(*DESKTOP);
    ASSERT_NO_FATAL_FAILURE(fixture.setup());
    // The snippet expander too: it stays off here and says why, without failing.
    auto app = fixture.start_with_modules({"window_manager", "snippet_manager"});
    ASSERT_TRUE(app);
    auto first = open_window(app_a, "a-uno");
    auto second = open_window(app_a, "a-due");
    auto other = open_window(app_b, "b-uno");
    ASSERT_NO_FATAL_FAILURE(focus(app_a, "a-uno"));

    // The 1280x800 output has no bar: its usable area is all of it. A third is 426.67 wide:
    // its edges are rounded, so thirds meet without a gap.
    const struct {
        const char* action;
        Frame want;
    } cases[] = {
        {"left_half", {0, 0, 640, 800}},     {"right_half", {640, 0, 640, 800}},
        {"bottom_left", {0, 400, 640, 400}}, {"right_third", {853, 0, 427, 800}},
        {"maximize", {0, 0, 1280, 800}},     {"left_half", {0, 0, 640, 800}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(run_action(fixture, c.action)) << c.action << "\n" << app->error_output();
        std::optional<Frame> seen;
        EXPECT_TRUE(eventually([&] {
            seen = frame_of(app_a, "a-uno");
            return seen == c.want;
        })) << c.action
            << ": " << testing::PrintToString(seen);
    }

    // Same application only: the other application's window is never the next one.
    ASSERT_TRUE(run_action(fixture, "cycle_same_app"));
    EXPECT_TRUE(eventually([&] { return focused(app_a, "a-due"); }));
    ASSERT_TRUE(run_action(fixture, "cycle_same_app"));
    EXPECT_TRUE(eventually([&] { return focused(app_a, "a-uno"); }));
    EXPECT_EQ(frame_of(app_a, "a-uno"), (Frame{0, 0, 640, 800})) << "cycling moved a window";
    fixture.quit_from_tray(*app);
    const auto said = app->error_output();
    EXPECT_NE(said.find("[brumeta] espansione degli snippet non disponibile in questa sessione Wayland: "),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("Accessibility"), std::string::npos) << said;
}

TEST(WaylandWindows, ALayoutPutsTheWindowsOfTwoApplicationsBack) {
    test::TempDir tmp;
    ASSERT_TRUE(db::open_and_install(tmp.path() / "brumeta.db"));
    // The windows of an earlier test are gone (a layout picks the first process of an app_id).
    ASSERT_TRUE(eventually([] { return windows_of(app_a).empty() && windows_of(app_b).empty(); }));
    auto first = open_window(app_a, "a-tre");
    auto other = open_window(app_b, "b-due");
    std::optional<ax::Window> a;
    std::optional<ax::Window> b;
    ASSERT_NO_FATAL_FAILURE(focus(app_a, "a-tre"));
    a = ax::focused_window();
    ASSERT_NO_FATAL_FAILURE(focus(app_b, "b-due"));
    b = ax::focused_window();
    ASSERT_TRUE(a && b && *a != *b);
    ax::set_frames({{*a, {20, 30, 500, 400}}, {*b, {600, 200, 640, 500}}});
    ASSERT_TRUE(eventually([&] { return frame_of(app_b, "b-due") == Frame{600, 200, 640, 500}; }));
    ASSERT_TRUE(window_manager::layouts::save("lavoro"));
    const auto id = window_manager::layouts::list()->at(0).id;

    ax::set_frames({{*a, {700, 300, 400, 300}}, {*b, {100, 100, 300, 300}}});
    ASSERT_TRUE(eventually([&] { return frame_of(app_a, "a-tre") == Frame{700, 300, 400, 300}; }));
    ASSERT_TRUE(window_manager::layouts::apply(id));
    EXPECT_TRUE(eventually([&] {
        return frame_of(app_a, "a-tre") == Frame{20, 30, 500, 400};
    })) << testing::PrintToString(frame_of(app_a, "a-tre"));
    EXPECT_TRUE(eventually([&] {
        return frame_of(app_b, "b-due") == Frame{600, 200, 640, 500};
    })) << testing::PrintToString(frame_of(app_b, "b-due"));
    db::close_for_tests();
}

TEST(WaylandWindows, TheBoundSnapShortcutsMoveTheFocusedWindowAtEveryPress) {
    auto* kwin = dynamic_cast<HeadlessKwin*>(DESKTOP);
    if (kwin == nullptr) {
        GTEST_SKIP() << "KWin only: Sway offers no shortcuts portal";
    }
    WaylandApp fixture(*DESKTOP);
    ASSERT_NO_FATAL_FAILURE(fixture.setup());
    auto app = fixture.start_with_modules({"window_manager"});
    ASSERT_TRUE(app);
    ASSERT_TRUE(eventually([] { return windows_of(app_a).empty(); }));
    auto window = open_window(app_a, "a-scorciatoia");
    ASSERT_NO_FATAL_FAILURE(focus(app_a, "a-scorciatoia"));
    const auto shortcut_names = [&] {
        return kwin->dbus_send({"--dest=org.kde.kglobalaccel", "/component/brumeta",
                                "org.kde.kglobalaccel.Component.shortcutNames"});
    };
    // The portal bound the actions' keys under their ids; kglobalaccel invokes one as a press of
    // its key would.
    ASSERT_TRUE(eventually([&] {
        const auto names = shortcut_names();
        return names.find("\"left_half\"") != std::string::npos &&
               names.find("\"right_half\"") != std::string::npos;
    })) << shortcut_names()
        << "\n"
        << app->error_output();
    const struct {
        const char* shortcut;
        Frame want;
    } presses[] = {
        {"left_half", {0, 0, 640, 800}},
        {"right_half", {640, 0, 640, 800}},
        {"left_half", {0, 0, 640, 800}},
        {"right_half", {640, 0, 640, 800}},
    };
    for (const auto& p : presses) {
        kwin->dbus_send({"--dest=org.kde.kglobalaccel", "/component/brumeta",
                         "org.kde.kglobalaccel.Component.invokeShortcut",
                         std::string("string:") + p.shortcut});
        std::optional<Frame> seen;
        EXPECT_TRUE(eventually(
            [&] {
                seen = frame_of(app_a, "a-scorciatoia");
                return seen == p.want;
            },
            10s))
            << p.shortcut << ": " << testing::PrintToString(seen) << "\n"
            << app->error_output();
    }
    fixture.quit_from_tray(*app);
}

TEST(WaylandWindows, ASaveWhileKWinAnswersNothingFailsInItalianStoresNothingAndHoldsNoOneUp) {
    auto* kwin = dynamic_cast<HeadlessKwin*>(DESKTOP);
    if (kwin == nullptr) {
        GTEST_SKIP() << "KWin only: it is asked through its scripting, which a hung KWin leaves unanswered";
    }
    test::TempDir tmp;
    ASSERT_TRUE(db::open_and_install(tmp.path() / "brumeta.db"));
    auto window = open_window(app_a, "a-ferma");
    ASSERT_NO_FATAL_FAILURE(focus(app_a, "a-ferma"));
    // As in the running app, the desktop's backends were chosen while KWin answered.
    ASSERT_TRUE(ax::listed().has_value());

    kwin->stop_answering();
    struct Resumed {
        const HeadlessKwin& kwin;
        ~Resumed() { kwin.answer_again(); }
    } resumed{*kwin};
    // The save waits on its own thread, as the command queue runs it.
    std::packaged_task<std::expected<void, std::string>()> save(
        [] { return window_manager::layouts::save("bloccato"); });
    auto saving = save.get_future();
    std::thread(std::move(save)).detach(); // a save that never ends fails the test, not hangs it
    // Meanwhile what the views ask of the store is answered: the save holds no lock while it waits.
    const auto listed = window_manager::layouts::list();
    ASSERT_TRUE(listed.has_value()) << listed.error();
    EXPECT_TRUE(listed->empty());
    EXPECT_EQ(saving.wait_for(0s), std::future_status::timeout) << "the save did not wait for KWin";

    ASSERT_EQ(saving.wait_for(60s), std::future_status::ready) << "the save waits for ever";
    const auto saved = saving.get();
    ASSERT_FALSE(saved.has_value()) << "a save with no answer from KWin reported success";
    EXPECT_EQ(saved.error(), "KWin non risponde: impossibile leggere le finestre");
    const auto after = window_manager::layouts::list();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->empty()) << "a layout was stored";

    // Once KWin answers again, so does the next save.
    kwin->answer_again();
    ASSERT_TRUE(window_manager::layouts::save("dopo")) << "no save after KWin came back";
    const auto last = window_manager::layouts::list();
    ASSERT_TRUE(last && last->size() == 1);
    EXPECT_EQ(last->front().name, "dopo");
    db::close_for_tests();
}

} // namespace
} // namespace brumeta::wayland_e2e

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::string which = argc > 1 ? argv[1] : "sway";
    const auto desktop = brumeta::test_wayland::start_headless(which);
    if (!desktop->ready()) {
        std::fprintf(stderr, "%s\n", desktop->error().c_str());
        return 1;
    }
    brumeta::wayland_e2e::DESKTOP = desktop.get();
    // This process is a client of that desktop too (the layouts run here), with no X11 display
    // to fall back to.
    for (const auto& change : desktop->client_env()) {
        const auto eq = change.find('=');
        const auto name = change.substr(0, eq);
        if (eq + 1 == change.size()) {
            unsetenv(name.c_str());
        } else {
            setenv(name.c_str(), change.c_str() + eq + 1, 1);
        }
    }
    return RUN_ALL_TESTS();
}
