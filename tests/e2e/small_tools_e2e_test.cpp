// The small tools in the real brumeta: the pomodoro's countdown beside the tray icon, the emoji
// picker pasting into another application, files dragged onto the shelf, the scratchpad's JSON
// formatter read back through the clipboard.
#include <algorithm>
#include <fstream>
#include <regex>
#include <thread>

#include "app_fixture.hpp"

namespace brumeta::e2e {
namespace {

std::string clipboard_text() {
    return x11_test::output_of({"xclip", "-o", "-selection", "clipboard"});
}

void set_clipboard_text(const fs::path& scratch, const std::string& text) {
    std::ofstream(scratch) << text;
    x11_test::run({"xclip", "-selection", "clipboard", "-i", scratch.string()});
}

TEST_F(Brumeta, PomodoroHotkeyCountsDownBesideTheIconAndRecordsTheSessionThatEnds) {
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"pomodoro_timer"});
    ASSERT_TRUE(started);
    App& app = *started;
    const std::string tray = *tray_;
    const auto set_focus_minutes = [&](const std::string& minutes) {
        exec_sql("INSERT INTO app_settings (key, value) VALUES ('pomodoro.focus_minutes', '" + minutes +
                 "') ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    };
    const std::regex running("\U0001F345 00:[0-5][0-9]");
    const auto label = [&] { return tray_label(tray).value_or("<no answer>"); };
    EXPECT_EQ(label(), "");

    // A one-minute session. The hotkey may not be registered when the tray first answers, and
    // the label waits for the next tick: press, then give the label time before pressing again.
    set_focus_minutes("1");
    ASSERT_TRUE(eventually(
        [&] {
            x11_test::press_keys("ctrl+alt+p");
            return eventually([&] { return std::regex_match(label(), running); }, 2500ms);
        },
        20s))
        << "no countdown beside the icon: " << label() << "\n"
        << app.error_output();
    const std::string first = label();
    EXPECT_TRUE(eventually([&] {
        const std::string now = label();
        return std::regex_match(now, running) && now < first;
    })) << "the countdown stayed at "
        << first;

    // The hotkey again stops it: the label goes and nothing is recorded.
    x11_test::press_keys("ctrl+alt+p");
    EXPECT_TRUE(eventually([&] { return label().empty(); })) << label();

    // The shortest session a stored length gives is one second; it ends, is recorded and the
    // label is left empty. Its row being the only one shows the stopped session left none.
    set_focus_minutes("0");
    x11_test::press_keys("ctrl+alt+p");
    EXPECT_TRUE(eventually([&] { return !query_rows("SELECT 1 FROM pomodoro_sessions").empty(); }, 10s))
        << app.error_output();
    EXPECT_EQ(query_rows("SELECT kind, duration_seconds FROM pomodoro_sessions"),
              std::vector<std::string>{"focus|1"});
    EXPECT_TRUE(eventually([&] { return label().empty(); })) << label();
    quit_from_tray(app, tray);
}

TEST_F(Brumeta, EmojiPickedInThePanelIsPastedIntoTheApplicationThatHadTheFocus) {
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"emoji_picker"});
    ASSERT_TRUE(started);
    App& app = *started;
    TextField field;
    ASSERT_TRUE(field.ready());
    ASSERT_TRUE(eventually([&] {
        auto w = x_.by_role("text-field");
        return w && x_.active_window() == *w;
    }));

    ASSERT_TRUE(open_panel("emoji", "ctrl+alt+e")) << "emoji panel not shown\n" << app.error_output();
    // Typed at once; without its first letter the query would put 😍 ("innamorato") first. Enter
    // right after the query waits for its answer and inserts the first symbol found.
    x11_test::run({"xdotool", "type", "--delay", "40", "pin"});
    x11_test::press_keys("Return");

    EXPECT_EQ(field.next_text(10s), "\U0001F4CC") << app.error_output();
    EXPECT_TRUE(eventually([&] { return hidden("emoji"); }));
    EXPECT_EQ(clipboard_text(), "\U0001F4CC");
    EXPECT_EQ(query_rows("SELECT emoji, use_count FROM emoji_usage"),
              std::vector<std::string>{"\U0001F4CC|1"});
    quit_from_tray(app, *tray_);
}

TEST_F(Brumeta, FilesDraggedOntoTheShelfAreKeptAndListed) {
    const fs::path dir = config_ / "drop";
    fs::create_directories(dir);
    const fs::path first = dir / "relazione.txt";
    const fs::path second = dir / "foto con spazi è.png";
    std::ofstream(first) << "1";
    std::ofstream(second) << "2";
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"shelf"});
    ASSERT_TRUE(started);
    App& app = *started;
    x11_test::Child source({BRUMETA_FAKE_DRAG_SOURCE, first.string(), second.string()}, "ready");
    ASSERT_TRUE(source.ready());
    std::optional<::Window> from;
    ASSERT_TRUE(eventually([&] { return (from = x_.by_role("drag-source")) && x_.viewable(*from); }));

    ASSERT_TRUE(open_panel("shelf", "ctrl+alt+s")) << "shelf panel not shown\n" << app.error_output();
    const auto shelf = x_.geometry(*x_.by_role("shelf"));
    const auto origin = x_.geometry(*from);
    x11_test::drag_pointer(origin.x + origin.width / 2, origin.y + origin.height / 2,
                           shelf.x + shelf.width / 2, shelf.y + shelf.height / 2);

    const auto files = [&] { return query_rows("SELECT kind, file_path FROM shelf_items ORDER BY id"); };
    EXPECT_TRUE(eventually([&] { return files().size() == 2; }, 10s)) << app.error_output();
    EXPECT_EQ(files(), (std::vector<std::string>{"file|" + first.string(), "file|" + second.string()}));
    // The shelf stays up when another window takes the focus.
    EXPECT_FALSE(hidden("shelf"));
    std::this_thread::sleep_for(700ms); // let the view list them before the picture
    screenshot("shelf", "e2e-shelf-dropped-files.png");
    quit_from_tray(app, *tray_);
}

TEST_F(Brumeta, ScratchpadFormatsPastedJsonAndItsOutputCopiesToTheClipboard) {
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"dev_scratchpad"});
    ASSERT_TRUE(started);
    App& app = *started;
    set_clipboard_text(config_ / "input.json", R"({"zeta":[1,2],"alfa":{"città":"Bari"}})");

    ASSERT_TRUE(open_panel("scratchpad", "ctrl+alt+h")) << "scratchpad panel not shown\n"
                                                        << app.error_output();
    // By mouse, where the view lays them out (Xvfb draws at scale 1): the Hash tool and then the
    // JSON tool, the input
    // (pasted into), "Esegui", then the output, all of it copied. Keys pressed the moment the
    // window has the focus can be lost while the page takes it; a click is not.
    const auto area = x_.geometry(*x_.by_role("scratchpad"));
    const auto click = [&](int x, int y) {
        x11_test::run({"xdotool", "mousemove", "--sync", std::to_string(area.x + x),
                       std::to_string(area.y + y), "click", "1"});
    };
    click(201, 31);
    click(46, 31);
    click(320, 150);
    x11_test::press_keys("ctrl+v");
    click(52, 281);
    click(320, 400);
    const std::string formatted =
        "{\n  \"alfa\": {\n    \"città\": \"Bari\"\n  },\n  \"zeta\": [\n    1,\n    2\n  ]\n}";
    // The output is filled when the answer arrives: copy until the copy holds it.
    EXPECT_TRUE(eventually(
        [&] {
            x11_test::press_keys("ctrl+a");
            x11_test::press_keys("ctrl+c");
            return clipboard_text() == formatted;
        },
        10s))
        << clipboard_text();
    screenshot("scratchpad", "e2e-scratchpad-json.png");
    quit_from_tray(app, *tray_);
}

TEST_F(Brumeta, ALongIdleEndsTheWebProcessAndTheScratchpadComesBackWithItsText) {
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    // Two seconds after the last window was hidden instead of five minutes.
    auto started = start_with_modules({"dev_scratchpad"}, {"BRUMETA_TEST_RELEASE_AFTER_MS=2000"});
    ASSERT_TRUE(started);
    App& app = *started;
    const auto web_processes = [&] {
        const auto names = app.helper_processes();
        return std::count(names.begin(), names.end(), "WebKitWebProces");
    };
    // The app's own process draws the pages without the GL driver.
    EXPECT_FALSE(app.maps_library("libEGL_mesa"));
    EXPECT_FALSE(app.maps_library("libGLX_mesa"));

    ASSERT_TRUE(open_panel("scratchpad", "ctrl+alt+h")) << app.error_output();
    const auto area = x_.geometry(*x_.by_role("scratchpad"));
    const auto click_input = [&] {
        x11_test::run({"xdotool", "mousemove", "--sync", std::to_string(area.x + 320),
                       std::to_string(area.y + 150), "click", "1"});
    };
    click_input();
    x11_test::run({"xdotool", "type", "--delay", "15", "bozza non salvata 42"});
    std::this_thread::sleep_for(800ms); // the page hands its draft over a moment after the last key
    x11_test::press_keys("ctrl+alt+h");
    ASSERT_TRUE(eventually([&] { return hidden("scratchpad"); }));
    EXPECT_TRUE(eventually([&] { return web_processes() == 0; }, 15s)) << "the web process is still there";

    // The next show starts a new web process and the page takes its draft back.
    ASSERT_TRUE(open_panel("scratchpad", "ctrl+alt+h")) << app.error_output();
    EXPECT_EQ(web_processes(), 1);
    // The new process, like the first, runs the pages' scripts without the optimising JIT.
    EXPECT_EQ(app.helper_environment("WebKitWebProces", "JSC_useDFGJIT"), "false");
    click_input();
    EXPECT_TRUE(eventually(
        [&] {
            x11_test::press_keys("ctrl+a");
            x11_test::press_keys("ctrl+c");
            return clipboard_text() == "bozza non salvata 42";
        },
        10s))
        << clipboard_text();
    screenshot("scratchpad", "e2e-scratchpad-after-release.png");
    quit_from_tray(app, *tray_);
}

} // namespace
} // namespace brumeta::e2e
