// The desktop shell on a real X server: windows, focus, clicks, the command bridge, events
// and the custom schemes, observed from outside (another X client) and from inside the pages.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/click_outside.hpp"
#include "platform/linux/shell/image_scope.hpp"
#include "platform/linux/shell/page_script.hpp"
#include "platform/shell.hpp"
#include "shell_host.hpp"
#include "x11_test_support.hpp"

#include "x11_inspect.hpp" // after the JSON headers: Xlib defines macros such as None

namespace brumeta::platform {
namespace {

using namespace std::chrono_literals;
using linux_desktop::evaluate_in_page;
using x11_test::eventually;
using x11_test::host;
using x11_test::Inspector;

// A page's request as its transport sends it: JSON text out, JSON text back.
constexpr const char* send_script =
    "const send = async (m) => JSON.parse("
    "await window.webkit.messageHandlers.brumeta.postMessage(JSON.stringify(m)));";

class Shell : public ::testing::Test {
  protected:
    void SetUp() override { host().clear(); }
    void TearDown() override {
        for (const auto& w : x11_test::window_table()) {
            shell::hide(w.label);
        }
        ASSERT_TRUE(eventually([&] {
            for (const auto& w : x11_test::window_table()) {
                auto id = x.by_role(w.label);
                if (id && x.viewable(*id)) {
                    return false;
                }
            }
            return true;
        }));
    }

    ::Window window_of(const std::string& label) {
        auto id = x.by_role(label);
        EXPECT_TRUE(id.has_value()) << label;
        return id.value_or(0);
    }

    bool mapped(const std::string& label) { return x.viewable(window_of(label)); }

    // Runs `body` in the page of `label` and returns its JSON text.
    static std::string page(const std::string& label, const std::string& body) {
        auto answer = evaluate_in_page(label, body);
        EXPECT_TRUE(answer.has_value()) << (answer ? "" : answer.error());
        return answer.value_or("");
    }

    Inspector x;
};

bool has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST_F(Shell, WindowsStartHiddenAndShowWithTheTableProperties) {
    for (const auto& spec : x11_test::window_table()) {
        SCOPED_TRACE(spec.label);
        EXPECT_TRUE(shell::exists(spec.label));
        EXPECT_EQ(shell::is_visible(spec.label), false);
        const ::Window w = window_of(spec.label);
        EXPECT_FALSE(x.viewable(w));

        shell::show(spec.label);
        shell::focus(spec.label);
        EXPECT_EQ(shell::is_visible(spec.label), true);
        ASSERT_TRUE(eventually([&] { return x.viewable(w); }));
        ASSERT_TRUE(eventually([&] { return has(x.states(w), "_NET_WM_STATE_SKIP_TASKBAR"); }));

        EXPECT_EQ(x.title(w), spec.title);
        const auto client = x.geometry(w);
        EXPECT_EQ(client.width, spec.width);
        EXPECT_EQ(client.height, spec.height);
        const auto extents = x.frame_extents(w);
        ASSERT_EQ(extents.size(), 4U);
        EXPECT_EQ(extents[2] > 0, spec.decorations) << "title bar";
        const auto states = x.states(w);
        EXPECT_EQ(has(states, "_NET_WM_STATE_ABOVE"), spec.always_on_top);
        EXPECT_TRUE(has(states, "_NET_WM_STATE_SKIP_PAGER"));
        const auto hints = x.size_hints(w);
        if (!spec.resizable) {
            EXPECT_EQ(hints.min_width, spec.width);
            EXPECT_EQ(hints.max_width, spec.width);
            EXPECT_EQ(hints.max_height, spec.height);
        } else if (spec.min_width > 0) {
            EXPECT_EQ(hints.min_width, spec.min_width);
            EXPECT_EQ(hints.min_height, spec.min_height);
        }

        // Centred on the screen (a decorated window once its frame is known), and the shell's
        // frame is the one the window manager drew.
        const auto frame_width = static_cast<double>(client.width + extents[0] + extents[1]);
        const auto frame_height = static_cast<double>(client.height + extents[2] + extents[3]);
        EXPECT_TRUE(eventually([&] {
            const auto at = x.geometry(w);
            return std::abs(static_cast<double>(at.x - extents[0]) + frame_width / 2 -
                            x.screen_width() / 2.0) <= 1 &&
                   std::abs(static_cast<double>(at.y - extents[2]) + frame_height / 2 -
                            x.screen_height() / 2.0) <= 1;
        })) << "not centred";
        const auto at = x.geometry(w);
        const auto position = shell::outer_position(spec.label);
        const auto size = shell::outer_size(spec.label);
        ASSERT_TRUE(position && size);
        EXPECT_EQ(size->width, frame_width);
        EXPECT_EQ(size->height, frame_height);
        EXPECT_EQ(position->x, static_cast<double>(at.x - extents[0]));
        EXPECT_EQ(position->y, static_cast<double>(at.y - extents[2]));
        EXPECT_EQ(shell::scale_factor(spec.label), 1.0);

        shell::hide(spec.label);
        EXPECT_EQ(shell::is_visible(spec.label), false);
        EXPECT_TRUE(eventually([&] { return !x.viewable(w); }));
    }
    EXPECT_FALSE(shell::exists("nope"));
    EXPECT_FALSE(shell::is_visible("nope").has_value());
    EXPECT_FALSE(shell::outer_position("nope").has_value());
}

TEST_F(Shell, ShownPanelHasTheFocus) {
    shell::show("clipboard");
    shell::focus("clipboard");
    const ::Window w = window_of("clipboard");
    EXPECT_TRUE(eventually([&] { return x.active_window() == w; }));
}

// A hotkey press asks whether the panel is shown and hides it if so: a panel being shown, its
// page still loading and its window not mapped yet, counts as shown, and the hide wins.
TEST_F(Shell, AWindowBeingShownCountsAsShownAndAHideBeforeItsPageLoadsKeepsItHidden) {
    const std::string label = "quick_task"; // shown by no other test: its first show loads the page
    shell::show(label);
    shell::focus(label);
    EXPECT_EQ(shell::is_visible(label), true);
    shell::hide(label);
    EXPECT_EQ(shell::is_visible(label), false);
    // Once the page has loaded, the show it was waiting for is not carried out.
    ASSERT_TRUE(eventually([&] {
        auto state = linux_desktop::evaluate_in_page(label, "return document.readyState === 'complete';");
        return state && *state == "true";
    }));
    const auto w = x.by_role(label);
    EXPECT_TRUE(!w || !x.viewable(*w));
    EXPECT_EQ(shell::is_visible(label), false);
}

TEST_F(Shell, FocusLossHidesAPanelButNeverTheShelf) {
    const ::Window other = x.create_foreign_window(10, 10, 200, 150);
    for (const std::string label : {"launcher", "shelf"}) {
        SCOPED_TRACE(label);
        host().clear();
        shell::show(label);
        shell::focus(label);
        const ::Window w = window_of(label);
        ASSERT_TRUE(eventually([&] { return x.active_window() == w; }));
        x11_test::run({"xdotool", "windowactivate", std::to_string(other)});
        ASSERT_TRUE(eventually([&] { return x.active_window() == other; }));
        const bool hides = label != "shelf";
        EXPECT_TRUE(
            eventually([&] { return shell::is_visible(label) == !hides && x.viewable(w) == !hides; }));
        const auto seen = host().window_events();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().label, label);
        EXPECT_EQ(seen.back().event, shell::WindowEvent::focus_lost);
    }
}

TEST_F(Shell, KeyboardGrabOfAHotkeyIsNoFocusLoss) {
    // Our own hotkey press (another connection's passive grab) must not hide the panel, or
    // pressing a panel's hotkey while it is shown would hide and show it again.
    const ::Window w = window_of("emoji");
    host().clear();
    shell::show("emoji");
    shell::focus("emoji");
    ASSERT_TRUE(eventually([&] { return x.active_window() == w; }));
    Display* other = XOpenDisplay(nullptr);
    const auto key = XKeysymToKeycode(other, 'q');
    XGrabKey(other, key, ControlMask | Mod1Mask, DefaultRootWindow(other), True, GrabModeAsync,
             GrabModeAsync);
    XSync(other, False);
    x11_test::press_keys("ctrl+alt+q");
    // The grabbing client sees the press and the release: the grab has come and gone.
    bool released = false;
    ASSERT_TRUE(eventually([&] {
        while (XPending(other) > 0) {
            XEvent e;
            XNextEvent(other, &e);
            released |= e.type == KeyRelease && e.xkey.keycode == key;
        }
        return released;
    }));
    XCloseDisplay(other);
    EXPECT_EQ(shell::is_visible("emoji"), true);
    EXPECT_TRUE(x.viewable(w));
    // A real focus change afterwards is reported after anything the grab caused: it must be
    // the only focus loss seen.
    const ::Window elsewhere = x.create_foreign_window(10, 10, 200, 150);
    ASSERT_TRUE(eventually([&] { return x.viewable(elsewhere); }));
    x11_test::run({"xdotool", "windowactivate", std::to_string(elsewhere)});
    ASSERT_TRUE(eventually([&] { return x.active_window() == elsewhere; }));
    ASSERT_TRUE(eventually([&] { return shell::is_visible("emoji") == false; }));
    int losses = 0;
    for (const auto& seen : host().window_events()) {
        losses += seen.label == "emoji" && seen.event == shell::WindowEvent::focus_lost ? 1 : 0;
    }
    EXPECT_EQ(losses, 1);
}

TEST_F(Shell, CloseRequestHidesAndTheWindowComesBackWhereItWas) {
    for (const std::string label : {"settings", "scratchpad"}) {
        SCOPED_TRACE(label);
        host().clear();
        const ::Window w = window_of(label);
        shell::show(label);
        ASSERT_TRUE(eventually([&] { return x.viewable(w); }));
        x11_test::run({"xdotool", "windowmove", std::to_string(w), "100", "90"});
        ASSERT_TRUE(eventually([&] { return x.geometry(w).x < 200; }));
        const auto moved = shell::outer_position(label);
        x.request_close(w);
        ASSERT_TRUE(eventually([&] { return !x.viewable(w); }));
        EXPECT_EQ(shell::is_visible(label), false);
        EXPECT_TRUE(shell::exists(label));
        const auto seen = host().window_events();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().event, shell::WindowEvent::close_requested);

        shell::show(label);
        ASSERT_TRUE(eventually([&] { return x.viewable(w); }));
        EXPECT_TRUE(eventually([&] { return shell::outer_position(label) == moved; }))
            << "shown again somewhere else than where it was closed";
    }
}

TEST_F(Shell, ClickMonitorReportsPressesOutsideOurWindowsInTopLeftPoints) {
    std::mutex mutex;
    std::vector<Point> clicks;
    std::vector<bool> on_main;
    const auto main_id = std::this_thread::get_id(); // not the main thread: compare below
    click_outside::install([&](Point p) {
        std::scoped_lock lock(mutex);
        clicks.push_back(p);
        on_main.push_back(std::this_thread::get_id() != main_id);
    });
    shell::show("launcher");
    ASSERT_TRUE(eventually([&] { return mapped("launcher"); }));
    const auto inside = *shell::outer_position("launcher");

    struct Case {
        int x, y;
        const char* button;
        bool reported;
    };
    const Case cases[] = {
        {50, 60, "1", true},                                                             // left, outside
        {1200, 700, "3", true},                                                          // right, outside
        {60, 70, "2", false},                                                            // middle button
        {static_cast<int>(inside.x) + 320, static_cast<int>(inside.y) + 30, "1", false}, // on the surface
        // In the launcher's window, beside its surface: the click went to what lies beneath.
        {static_cast<int>(inside.x) + 8, static_cast<int>(inside.y) + 300, "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " button " + c.button);
        {
            std::scoped_lock lock(mutex);
            clicks.clear();
        }
        x11_test::run({"xdotool", "mousemove", std::to_string(c.x), std::to_string(c.y), "click", c.button});
        if (c.reported) {
            ASSERT_TRUE(eventually([&] {
                std::scoped_lock lock(mutex);
                return !clicks.empty();
            }));
            std::scoped_lock lock(mutex);
            EXPECT_EQ(clicks.front(), (Point{double(c.x), double(c.y)}));
            EXPECT_TRUE(on_main.front());
        } else {
            // A left click outside afterwards is reported after this one would have been:
            // once it arrives, it must be the only click seen.
            x11_test::run({"xdotool", "mousemove", "40", "40", "click", "1"});
            ASSERT_TRUE(eventually([&] {
                std::scoped_lock lock(mutex);
                return !clicks.empty();
            }));
            std::scoped_lock lock(mutex);
            EXPECT_EQ(clicks, (std::vector<Point>{Point{40, 40}}));
        }
    }
    click_outside::install([](Point) {});
}

shell::CommandResult answer_test_commands(const std::string& name, const shell::Json& args) {
    if (name == "echo") {
        return args;
    }
    if (name == "nothing") {
        return shell::Json(nullptr);
    }
    if (name == "fail") {
        return std::unexpected(std::string("modulo sconosciuto: xyz"));
    }
    return std::nullopt;
}

TEST_F(Shell, CommandsReachTheDispatcherOnTheMainThreadAndAnswerThePromise) {
    ASSERT_TRUE(x11_test::show_and_load("settings"));
    const std::string call =
        std::string(send_script) +
        "const go = async (m) => { try { return JSON.stringify({ok: (await send(m)) ?? null}); }"
        " catch (e) { return JSON.stringify({error: e.message}); } };";
    struct Case {
        const char* message;
        shell::Json answer; // the page's JSON.stringify of the outcome, member order included
    };
    const Case cases[] = {
        {R"({cmd: "echo", args: {a: 1, "testo": "perché ✓", n: [1, 2]}})",
         R"({"ok":{"a":1,"testo":"perché ✓","n":[1,2]}})"},
        {R"({cmd: "nothing", args: {}})", R"({"ok":null})"},
        {R"({cmd: "echo"})", R"({"ok":{}})"},
        {R"({cmd: "fail", args: {}})", R"({"error":"modulo sconosciuto: xyz"})"},
        {R"({cmd: "nope", args: {}})", R"({"error":"comando sconosciuto: nope"})"},
        {R"({args: {}})", R"({"error":"messaggio non valido: serve {cmd, args}"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        host().clear();
        host().set_dispatch(answer_test_commands);
        EXPECT_EQ(page("settings", call + "return await go(" + c.message + ");"), c.answer.dump());
        for (const auto& seen : host().commands()) {
            EXPECT_TRUE(seen.on_main_thread) << seen.name;
        }
    }
}

TEST_F(Shell, LoginItemCommandsAreAnsweredByTheShell) {
    ASSERT_TRUE(x11_test::show_and_load("settings"));
    const std::string call = send_script;
    const std::filesystem::path entry =
        std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "autostart" / "com.mirapo.brumeta.desktop";
    EXPECT_EQ(page("settings", call + "return await send({cmd: 'login_item.is_enabled', args: {}});"),
              "false");
    EXPECT_EQ(page("settings", call + "return await send({cmd: 'login_item.enable', args: {}});"), "null");
    EXPECT_TRUE(std::filesystem::exists(entry));
    EXPECT_EQ(page("settings", call + "return await send({cmd: 'login_item.is_enabled', args: {}});"),
              "true");
    EXPECT_EQ(page("settings", call + "return await send({cmd: 'login_item.disable', args: {}});"), "null");
    EXPECT_FALSE(std::filesystem::exists(entry));
    for (const auto& seen : host().commands()) {
        EXPECT_EQ(seen.name.rfind("login_item.", 0), std::string::npos)
            << "reached the dispatcher: " << seen.name;
    }
}

TEST_F(Shell, EventsReachAllViewsOrOnlyTheTargetWindow) {
    for (const std::string label : {"settings", "emoji"}) {
        ASSERT_TRUE(x11_test::show_and_load(label));
        page(label, "window.__seen = []; window.addEventListener('brumeta:event', "
                    "(e) => window.__seen.push(e.detail)); return null;");
    }
    shell::emit("modules://changed", shell::Json::array({{{"id", "launcher"}, {"enabled", true}}}),
                std::nullopt);
    shell::emit("emoji://opened", nullptr, std::string("emoji"));
    // Stringified in the page, so the member order is the one the page sees.
    const std::string read = "return JSON.stringify(window.__seen);";
    EXPECT_TRUE(eventually([&] { return page("emoji", read).find("emoji://opened") != std::string::npos; }));
    EXPECT_EQ(page("emoji", read),
              shell::Json(R"([{"event":"modules://changed","payload":[{"id":"launcher",)"
                          R"("enabled":true}]},{"event":"emoji://opened","payload":null}])")
                  .dump());
    EXPECT_EQ(page("settings", read),
              shell::Json(R"([{"event":"modules://changed","payload":[{"id":"launcher","enabled":true}]}])")
                  .dump());
}

TEST_F(Shell, AppSchemeServesTheDocumentWithItsPolicyAndNothingElse) {
    ASSERT_TRUE(x11_test::show_and_load("settings"));
    EXPECT_EQ(page("settings", "return location.href;"), R"("brumeta://app/index.html?label=settings")");
    EXPECT_EQ(page("settings",
                   "const r = await fetch('/index.html');"
                   "return [r.status, r.headers.get('content-security-policy').includes(\"default-src "
                   "'none'\")];"),
              "[200,true]");
    // Everything the document links is served with its type (nosniff is on), so the style
    // sheets apply.
    EXPECT_EQ(page("settings", "const urls = [...document.querySelectorAll('link[href], script[src]')]"
                               ".map((e) => e.href || e.src);"
                               "const untyped = [];"
                               "for (const u of urls) if (!(await fetch(u)).headers.get('content-type'))"
                               " untyped.push(u);"
                               "return JSON.stringify([untyped, [...document.styleSheets].every("
                               "(s) => s.cssRules.length > 0)]);"),
              shell::Json(R"([[],true])").dump());
    const std::string refused[] = {
        "brumeta://app/../../../../etc/passwd",
        "brumeta://app/%2e%2e/%2e%2e/etc/passwd",
        "brumeta://app/%2E%2E/%2E%2E/etc/passwd",
        "brumeta://app/..%2f..%2fetc%2fpasswd",
        "brumeta://app/%252e%252e/%252e%252e/etc/passwd",
        "brumeta://app/assets/..%2f..%2findex.html",
        "brumeta://app/..%5c..%5cetc%5cpasswd",
        "brumeta://app/%EF%BC%8E%EF%BC%8E/etc/passwd", // fullwidth full stops
        "brumeta://app/%E2%80%A5/etc/passwd",          // two dot leader
        "brumeta://app/etc/passwd",
        "brumeta://app//etc/passwd",
        "brumeta://app/%2fetc%2fpasswd",
        "brumeta://app/index.html%00",
        "brumeta://app/index.html%00.png",
        "brumeta://app/index.html/",
        "brumeta://app/" + std::string(5000, 'a'),
        "brumeta://other/index.html",
        "brumeta://app/assets/",
    };
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        EXPECT_EQ(page("settings", std::string("try { const r = await fetch('") + url +
                                       "'); return r.ok ? await r.text() : 'refused'; }"
                                       " catch (e) { return 'refused'; }"),
                  R"("refused")");
    }
    // No navigation away from the app, no new windows.
    page("settings", "location.href = 'https://example.com/'; return null;");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(
        page("settings", "return [location.protocol, window.open('brumeta://app/index.html') === null];"),
        R"(["brumeta:",true])");
}

TEST_F(Shell, ImageSchemeServesOnlyFilesInsideClipboardImages) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(std::getenv("XDG_CONFIG_HOME")) / "com.mirapo.brumeta";
    const fs::path images = data / "clipboard-images";
    fs::create_directories(images / "sub");
    // A real PNG from the system to copy around.
    fs::path sample;
    for (const auto& e : fs::recursive_directory_iterator("/usr/share/icons")) {
        if (e.path().extension() == ".png") {
            sample = e.path();
            break;
        }
    }
    ASSERT_FALSE(sample.empty());
    fs::copy_file(sample, images / "a.png", fs::copy_options::overwrite_existing);
    fs::copy_file(sample, images / "with space %.png", fs::copy_options::overwrite_existing);
    fs::copy_file(sample, images / "sub" / "b.png", fs::copy_options::overwrite_existing);
    fs::copy_file(sample, data / "secret.png", fs::copy_options::overwrite_existing);
    fs::remove(images / "out.png");
    fs::create_symlink(data / "secret.png", images / "out.png");
    fs::remove(images / "in.png");
    fs::create_symlink(images / "a.png", images / "in.png");
    fs::remove(images / "outdir");
    fs::create_symlink(data, images / "outdir");
    fs::remove(images / "chain.png");
    fs::create_symlink(images / "out.png", images / "chain.png");
    fs::remove(images / "abs.png");
    fs::create_symlink("/etc/passwd", images / "abs.png");
    fs::copy_file(sample, images / "è.png", fs::copy_options::overwrite_existing);
    const std::string long_name = std::string(250, 'l') + ".png"; // the longest a name may be
    fs::copy_file(sample, images / long_name, fs::copy_options::overwrite_existing);
    fs::remove(images / "pipe.png");
    ASSERT_EQ(::mkfifo((images / "pipe.png").c_str(), 0600), 0);

    ASSERT_TRUE(x11_test::show_and_load("clipboard"));
    auto load = [&](const std::string& url) {
        return page("clipboard", "return await new Promise((done) => { const i = new Image();"
                                 " i.onload = () => done('loaded'); i.onerror = () => done('refused');"
                                 " i.src = " +
                                     shell::Json(url).dump() + "; });");
    };
    const std::string base = "brumeta-image://local" + images.string();
    std::string deep;
    for (int i = 0; i < 1100; ++i) {
        deep += "/sub";
    }
    struct Case {
        std::string url;
        const char* expected;
    };
    const Case cases[] = {
        {base + "/a.png", R"("loaded")"},
        {base + "/with%20space%20%25.png", R"("loaded")"},
        {base + "/sub/b.png", R"("loaded")"},
        {base + "/in.png", R"("loaded")"},
        {base + "/%C3%A8.png", R"("loaded")"},
        {base + "/" + long_name, R"("loaded")"},
        {base + "/./a.png", R"("loaded")"}, // the page's URL parser removes the dot segment
        {base + "/out.png", R"("refused")"},
        {base + "/../secret.png", R"("refused")"},
        {base + "/%2e%2e/secret.png", R"("refused")"},
        {base + "/sub%2f..%2f..%2fsecret.png", R"("refused")"},
        {base + "/missing.png", R"("refused")"},
        {base + "/sub", R"("refused")"},
        {base + "/sub/", R"("refused")"},
        {base + "//a.png", R"("refused")"},
        {base + "/outdir/secret.png", R"("refused")"},
        {base + "/chain.png", R"("refused")"},
        {base + "/abs.png", R"("refused")"},
        {base + "/pipe.png", R"("refused")"},
        {base + "/%2E%2E/secret.png", R"("refused")"},
        {base + "/.%2e/secret.png", R"("refused")"},
        {base + "/%2e./secret.png", R"("refused")"},
        {base + "/%252e%252e/secret.png", R"("refused")"},
        {base + "/%25252e%25252e/secret.png", R"("refused")"},
        {base + "/sub/..%2fa.png", R"("refused")"},
        {base + "%2f..%2fsecret.png", R"("refused")"},
        {base + "/..%5csecret.png", R"("refused")"},
        {base + "/a.png%00", R"("refused")"},
        {base + "/a.png%00.txt", R"("refused")"},
        {base + "/%00/../secret.png", R"("refused")"},
        {base + "/%EF%BC%8E%EF%BC%8E/secret.png", R"("refused")"}, // fullwidth full stops
        {base + "/%E2%80%A4%E2%80%A4/secret.png", R"("refused")"}, // one dot leaders
        {base + "/..%E2%88%95secret.png", R"("refused")"},         // division slash
        {base + "/..%EF%BC%8Fsecret.png", R"("refused")"},         // fullwidth solidus
        {base + "/" + std::string(300, 'l') + ".png", R"("refused")"},
        {base + deep + "/b.png", R"("refused")"}, // longer than a path may be
        {"brumeta-image://local" + (data / "secret.png").string(), R"("refused")"},
        {"brumeta-image://elsewhere" + images.string() + "/a.png", R"("refused")"},
        {"brumeta-image://local/etc/passwd", R"("refused")"},
        {"brumeta-image://local//etc/passwd", R"("refused")"},
        {"brumeta-image://local/%2fetc%2fpasswd", R"("refused")"},
        {"brumeta-image://local" + images.string(), R"("refused")"},
        {"brumeta-image://local" + images.string() + "/../clipboard-images/a.png", R"("loaded")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(load(c.url), c.expected);
    }
}

// The page's URL parser removes dot segments before a request leaves it; the handler's own check
// is given the raw paths a request could carry if it did not.
TEST(ImageScope, RawPathsOutsideTheFolderAreRefused) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("brumeta-scope-" + std::to_string(::getpid()));
    const fs::path images = root / "images";
    fs::create_directories(images / "sub");
    std::ofstream(images / "a.png") << "a";
    std::ofstream(root / "secret.png") << "s";
    fs::create_symlink(root, images / "up");
    const std::string in = images.string();
    struct Case {
        std::string path;
        bool served;
    };
    const Case cases[] = {
        {in + "/a.png", true},
        {in + "/sub/../a.png", false},
        {in + "/../secret.png", false},
        {in + "/./a.png", false},
        {in + "/%2e%2e/secret.png", false},
        {in + "/%2E%2e/secret.png", false},
        {in + "/.%2E/secret.png", false},
        {in + "/%252e%252e/secret.png", false},
        {in + "/..%2fsecret.png", false},
        {in + "/sub%2f..%2f..%2fsecret.png", false},
        {in + "/a.png%00", false},
        {in + "/a.png%00.txt", false},
        {in + "/%00", false},
        {in + "/%zz", false},
        {in + "/%", false},
        {in + "/up/secret.png", false},
        {in + "/up/images/a.png", true}, // back inside through the link: the same file
        {in + "//a.png", false},
        {in + "/a.png/", false},
        {in, false},
        {in + "/", false},
        {"a.png", false},
        {"", false},
        {"/etc/passwd", false},
        {(root / "secret.png").string(), false},
        {in + "/" + std::string(300, 'a'), false},
        {in + "/%EF%BC%8E%EF%BC%8E/secret.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto fd = platform::linux_desktop::open_image_in_scope(images, c.path);
        EXPECT_EQ(fd.has_value(), c.served) << (fd ? "" : fd.error());
        if (fd) {
            ::close(*fd);
        }
    }
    fs::remove_all(root);
}

TEST_F(Shell, FilesDroppedOnTheShelfReachItsPageAsPaths) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(std::getenv("HOME")) / "drop";
    fs::create_directories(dir);
    const fs::path first = dir / "uno.txt";
    const fs::path second = dir / "due con spazi è.pdf";
    std::ofstream(first) << "1";
    std::ofstream(second) << "2";
    x11_test::Child source({BRUMETA_FAKE_DRAG_SOURCE, first.string(), second.string()}, "ready");
    ASSERT_TRUE(source.ready());

    ASSERT_TRUE(x11_test::show_and_load("shelf"));
    ASSERT_TRUE(eventually([&] { return mapped("shelf"); }));
    page("shelf", "window.__drops = []; window.addEventListener('brumeta:drop', "
                  "(e) => window.__drops.push(e.detail.paths)); return null;");
    const auto at = *shell::outer_position("shelf");
    const auto size = *shell::outer_size("shelf");
    const int to_x = static_cast<int>(at.x + size.width / 2);
    const int to_y = static_cast<int>(at.y + size.height / 2);
    std::optional<::Window> from;
    ASSERT_TRUE(eventually([&] { return (from = x.by_role("drag-source")) && x.viewable(*from); }));
    const auto origin = x.geometry(*from);
    const int from_x = origin.x + origin.width / 2;
    const int from_y = origin.y + origin.height / 2;
    x11_test::drag_pointer(from_x, from_y, to_x, to_y);
    const std::string read = "return JSON.stringify(window.__drops);";
    EXPECT_TRUE(eventually([&] { return page("shelf", read) != shell::Json("[]").dump(); }));
    EXPECT_EQ(page("shelf", read),
              shell::Json(shell::Json::array({shell::Json::array({first.string(), second.string()})}).dump())
                  .dump());
}

TEST_F(Shell, SevenViewsShareOneWebProcess) {
    for (const auto& w : x11_test::window_table()) {
        ASSERT_TRUE(x11_test::show_and_load(w.label)) << w.label;
    }
    const std::string me = std::to_string(getpid());
    int web_processes = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(e.path() / "stat");
        std::string pid, name, state, ppid;
        if (stat >> pid >> name >> state >> ppid && ppid == me &&
            name.find("WebKitWebProces") != std::string::npos) {
            ++web_processes;
        }
    }
    EXPECT_EQ(web_processes, 1);
}

} // namespace
} // namespace brumeta::platform
