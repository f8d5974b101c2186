// Window control on a headless Sway, KWin or GNOME Shell with brumeta's extension (the first
// argument), on native GTK windows: the real app's snap actions and same-app cycling through
// `brumeta --action`, and a saved layout applied in this process, all measured on the outer
// frames as the compositor reports them (swaymsg -t get_tree, a KWin script, the shell's Eval).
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
#include "platform/linux/glib/bus.hpp"
#include "wayland_app_fixture.hpp"
#include "window_manager/layouts.hpp"
#include "window_manager/windows.hpp"

namespace brumeta::wayland_e2e {
namespace {

namespace ax = window_manager::windows;
using test_wayland::HeadlessCompositor;
using test_wayland::HeadlessGnome;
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

// A value the shell's Eval gives as the JSON text of a JSON text.
nlohmann::json eval_json(const HeadlessGnome& gnome, const std::string& expression) {
    const auto answer = gnome.eval("JSON.stringify(" + expression + ")");
    if (!answer) {
        return nlohmann::json();
    }
    const auto text = nlohmann::json::parse(*answer, nullptr, false);
    return text.is_string() ? nlohmann::json::parse(text.get<std::string>(), nullptr, false)
                            : nlohmann::json();
}

// The shell's windows of `app_id` (the window class a native Wayland client's app id becomes).
std::string gnome_windows_of(const std::string& app_id) {
    return "global.get_window_actors().map(a => a.meta_window).filter(w => w.get_wm_class() === '" + app_id +
           "')";
}

// The windows of `app_id`, in the compositor's order.
std::vector<Seen> windows_of(const std::string& app_id) {
    std::vector<Seen> out;
    if (auto* gnome = dynamic_cast<HeadlessGnome*>(DESKTOP)) {
        const auto seen =
            eval_json(*gnome, gnome_windows_of(app_id) +
                                  ".map(w => { const f = w.get_frame_rect(); return [w.get_title(), "
                                  "f.x, f.y, f.width, f.height, global.display.focus_window === w]; })");
        for (const auto& w : seen.is_array() ? seen : nlohmann::json::array()) {
            out.push_back({w[0].get<std::string>(), w[1].get<long>(), w[2].get<long>(), w[3].get<long>(),
                           w[4].get<long>(), w[5].get<bool>()});
        }
        return out;
    }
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
    } else if (auto* gnome = dynamic_cast<HeadlessGnome*>(DESKTOP)) {
        gnome->eval(gnome_windows_of(app_id) + ".filter(w => w.get_title() === '" + title +
                    "').forEach(w => Main.activateWindow(w))");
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

// The area windows may use: all of the 1280x800 output on Sway and KWin (no bar), below the top
// bar on GNOME.
Frame usable_area() {
    if (auto* gnome = dynamic_cast<HeadlessGnome*>(DESKTOP)) {
        const auto a =
            eval_json(*gnome, "(() => { const a = global.workspace_manager.get_active_workspace()"
                              ".get_work_area_for_monitor(0); return [a.x, a.y, a.width, a.height]; })()");
        if (a.is_array() && a.size() == 4) {
            return {a[0].get<long>(), a[1].get<long>(), a[2].get<long>(), a[3].get<long>()};
        }
        ADD_FAILURE() << "the shell gave no work area";
    }
    return {0, 0, 1280, 800};
}

// `frame` moved by the usable area's origin.
Frame within(const Frame& area, Frame frame) {
    frame.x += area.x;
    frame.y += area.y;
    return frame;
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

    // On a 1280x800 area a third is 426.67 wide: its edges are rounded, so thirds meet without a
    // gap (853 + 427).
    const Frame area = usable_area();
    const auto at = [&](double x, double y) {
        return std::pair{area.x + std::lround(x * static_cast<double>(area.w)),
                         area.y + std::lround(y * static_cast<double>(area.h))};
    };
    const auto part = [&](double left, double top, double right, double bottom) {
        const auto [x0, y0] = at(left, top);
        const auto [x1, y1] = at(right, bottom);
        return Frame{x0, y0, x1 - x0, y1 - y0};
    };
    const struct {
        const char* action;
        Frame want;
    } cases[] = {
        {"left_half", part(0, 0, 0.5, 1)},     {"right_half", part(0.5, 0, 1, 1)},
        {"bottom_left", part(0, 0.5, 0.5, 1)}, {"right_third", part(2.0 / 3, 0, 1, 1)},
        {"maximize", part(0, 0, 1, 1)},        {"left_half", part(0, 0, 0.5, 1)},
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
    EXPECT_EQ(frame_of(app_a, "a-uno"), part(0, 0, 0.5, 1)) << "cycling moved a window";
    fixture.quit_from_tray(*app);
    const auto said = app->error_output();
    EXPECT_NE(said.find("[brumeta] espansione degli snippet non disponibile in questa sessione Wayland: "),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("Accessibility"), std::string::npos) << said;
}

// brumeta's bus name, held by this process while it stands in for the app: GNOME Shell's
// extension answers the name's owner only.
class BusName {
  public:
    BusName() {
        if (dynamic_cast<HeadlessGnome*>(DESKTOP) == nullptr) {
            return;
        }
        const auto reply = platform::linux_desktop::glib::call(
            platform::linux_desktop::glib::session_bus(), dbus, "RequestName",
            g_variant_new("(su)", "com.mirapo.brumeta", 4U /* do not queue */), "(u)");
        held_ = reply && g_variant_get_uint32(reply->child(0).get()) == 1U;
        EXPECT_TRUE(held_) << "com.mirapo.brumeta is someone else's";
    }
    BusName(const BusName&) = delete;
    BusName& operator=(const BusName&) = delete;
    ~BusName() {
        if (held_) {
            (void)platform::linux_desktop::glib::call(platform::linux_desktop::glib::session_bus(), dbus,
                                                      "ReleaseName",
                                                      g_variant_new("(s)", "com.mirapo.brumeta"), "(u)");
        }
    }

  private:
    static constexpr platform::linux_desktop::glib::Target dbus{
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus"};
    bool held_ = false;
};

TEST(WaylandWindows, ALayoutPutsTheWindowsOfTwoApplicationsBack) {
    test::TempDir tmp;
    const BusName name;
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
    const Frame area = usable_area();
    const Frame a_saved = within(area, {20, 30, 500, 400});
    const Frame b_saved = within(area, {600, 200, 640, 500});
    const auto rect = [](const Frame& f) {
        return platform::Rect{static_cast<double>(f.x), static_cast<double>(f.y), static_cast<double>(f.w),
                              static_cast<double>(f.h)};
    };
    ax::set_frames({{*a, rect(a_saved)}, {*b, rect(b_saved)}});
    ASSERT_TRUE(eventually([&] { return frame_of(app_b, "b-due") == b_saved; }))
        << testing::PrintToString(frame_of(app_b, "b-due"));
    const auto saved = window_manager::layouts::save("lavoro");
    ASSERT_TRUE(saved) << saved.error();
    const auto id = window_manager::layouts::list()->at(0).id;

    const Frame a_moved = within(area, {700, 300, 400, 300});
    ax::set_frames({{*a, rect(a_moved)}, {*b, rect(within(area, {100, 100, 300, 300}))}});
    ASSERT_TRUE(eventually([&] { return frame_of(app_a, "a-tre") == a_moved; }));
    const auto applied = window_manager::layouts::apply(id);
    ASSERT_TRUE(applied) << applied.error();
    EXPECT_TRUE(eventually([&] { return frame_of(app_a, "a-tre") == a_saved; }))
        << testing::PrintToString(frame_of(app_a, "a-tre"));
    EXPECT_TRUE(eventually([&] { return frame_of(app_b, "b-due") == b_saved; }))
        << testing::PrintToString(frame_of(app_b, "b-due"));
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
    // GNOME Shell with brumeta's extension installed and enabled.
    const auto desktop = which == "gnome" ? std::make_unique<brumeta::test_wayland::HeadlessGnome>(
                                                std::vector<std::filesystem::path>{BRUMETA_GNOME_EXTENSION})
                                          : brumeta::test_wayland::start_headless(which);
    if (!desktop->ready()) {
        std::fprintf(stderr, "%s\n", desktop->error().c_str());
        return 1;
    }
    if (which == "gnome" &&
        !dynamic_cast<brumeta::test_wayland::HeadlessGnome&>(*desktop).set_extension_enabled(
            BRUMETA_GNOME_EXTENSION_UUID, true)) {
        std::fprintf(stderr, "the shell did not enable brumeta's extension\n");
        return 1;
    }
    brumeta::wayland_e2e::DESKTOP = desktop.get();
    // This process is a client of that desktop too (the layouts run here), with no X11 display
    // to fall back to.
    desktop->become_client();
    return RUN_ALL_TESTS();
}
