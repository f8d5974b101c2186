// The snippet expander in the real brumeta: triggers typed with xdotool into another
// application's GTK window, on a US and on an Italian keyboard; and the snippets carried as a
// file through the desktop's own file dialog.
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

#include "app_fixture.hpp"

namespace brumeta::e2e {
namespace {

// The keys of each layout that matter here, as the server's core key map: XTEST presses the keys
// of that map, which an Xvfb without a keyboard of its own does not take from the XKB layout.
const std::map<std::string, std::vector<std::string>> layouts{
    {"us",
     {"keycode 20 = minus underscore", "keycode 34 = bracketleft braceleft",
      "keycode 35 = bracketright braceright", "keycode 47 = semicolon colon",
      "keycode 48 = apostrophe quotedbl", "keycode 59 = comma less", "keycode 60 = period greater",
      "keycode 61 = slash question"}},
    // Italian: ';' is Shift+comma, '-' where US has '/', accented vowels right of the letters.
    {"it",
     {"keycode 20 = apostrophe question", "keycode 34 = egrave eacute", "keycode 35 = plus asterisk",
      "keycode 47 = ograve ccedilla", "keycode 48 = agrave degree", "keycode 59 = comma semicolon",
      "keycode 60 = period colon", "keycode 61 = minus underscore"}},
};

void use_layout(const std::string& layout) {
    std::vector<std::string> argv{"xmodmap"};
    for (const auto& line : layouts.at(layout)) {
        argv.insert(argv.end(), {"-e", line});
    }
    ASSERT_EQ(x11_test::run(argv), 0);
}

class SnippetLayouts : public Brumeta, public ::testing::WithParamInterface<std::string> {};

TEST_P(SnippetLayouts, TriggersTypedInAnotherApplicationAreReplacedByTheirText) {
    ASSERT_NO_FATAL_FAILURE(use_layout(GetParam()));
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"snippet_manager"});
    ASSERT_TRUE(started);
    App& app = *started;
    exec_sql(
        "INSERT INTO snippets (trigger, content) VALUES (';sig', 'Cordiali saluti'), ('-fir', 'Firenze')");

    TextField field;
    ASSERT_TRUE(field.ready());
    ASSERT_TRUE(eventually([&] {
        auto w = x_.by_role("text-field");
        return w && x_.active_window() == *w;
    }));
    // The window gets the characters as typed on this keyboard, before anything expands.
    x11_test::run({"xdotool", "type", "--delay", "40", ";-"});
    ASSERT_TRUE(text_becomes(field, ";-")) << "the text field did not receive ';-'";
    x11_test::press_keys("BackSpace");
    x11_test::press_keys("BackSpace");
    ASSERT_TRUE(text_becomes(field, ""));

    x11_test::run({"xdotool", "type", "--delay", "40", ";sig"});
    EXPECT_TRUE(text_becomes(field, "Cordiali saluti")) << app.error_output();
    x11_test::run({"xdotool", "type", "--delay", "40", " -fir"});
    EXPECT_TRUE(text_becomes(field, "Cordiali saluti Firenze")) << app.error_output();
    quit_from_tray(app, *tray_);
}

INSTANTIATE_TEST_SUITE_P(Keyboards, SnippetLayouts, ::testing::Values("us", "it"),
                         [](const auto& param_info) { return param_info.param; });

void press_times(const std::string& key, int times) {
    for (int i = 0; i < times; ++i) {
        x11_test::press_keys(key);
        std::this_thread::sleep_for(120ms);
    }
}

bool window_titled(const std::string& title) {
    return !x11_test::output_of({"xdotool", "search", "--name", "^" + title + "$"}).empty();
}

// Waits for the file dialog titled `title` to come and go around `answer`.
bool file_dialog(const std::string& title, const std::function<void()>& answer) {
    if (!eventually([&] { return window_titled(title); }, 10s)) {
        return false;
    }
    std::this_thread::sleep_for(700ms);
    answer();
    return eventually([&] { return !window_titled(title); }, 10s);
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Brumeta, SnippetsExportedEditedAndImportedThroughTheDesktopsFileDialog) {
    const fs::path home = config_ / "home";
    fs::create_directories(home);
    ASSERT_NO_FATAL_FAILURE(start_tray_watcher());
    auto started = start_with_modules({"snippet_manager"}, {"HOME=" + home.string()});
    ASSERT_TRUE(started);
    App& app = *started;
    exec_sql("INSERT INTO snippets (trigger, content) VALUES (';a', 'uno'), (';b', 'due')");
    ASSERT_TRUE(sni_.click_at(*tray_, menu_path, menu_id(*tray_, "Impostazioni…")));
    ASSERT_TRUE(eventually([&] { return shown_and_focused("settings") && drawn("settings"); }));
    std::this_thread::sleep_for(500ms);

    // From the keyboard: the fourth control is the Snippet Manager's name (the modules before it
    // are off, only their switches take the focus); Enter opens its section, whose seventh
    // control after the name is "Esporta…" (its switch, the two fields, "Aggiungi", two "Elimina").
    press_times("Tab", 4);
    x11_test::press_keys("Return");
    std::this_thread::sleep_for(500ms);
    press_times("Tab", 7);
    screenshot("settings", "e2e-snippets-export-focused.png");
    x11_test::press_keys("Return");
    const fs::path file = home / "snippet.txt";
    // Saved under the name typed over the suggested one.
    ASSERT_TRUE(file_dialog("Esporta snippet", [&] {
        x11_test::press_keys("ctrl+a");
        x11_test::run({"xdotool", "type", "--delay", "20", file.string()});
        std::this_thread::sleep_for(300ms);
        x11_test::press_keys("Return");
    })) << app.error_output();
    ASSERT_TRUE(eventually([&] { return fs::exists(file); })) << app.error_output();
    std::string text = file_text(file);
    EXPECT_NE(text.find(":: ;a\nuno\n:: ;b\ndue\n"), std::string::npos) << text;

    text.replace(text.find("uno"), 3, "UNO");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text << ":: ;c\ntre\nsu due righe\n";
    // "Importa…" follows "Esporta…"; the preview's "Importa" follows it once shown.
    // The window manager need not give the focus back to the settings from a closed dialog.
    x11_test::run({"xdotool", "windowactivate", std::to_string(*x_.by_role("settings"))});
    ASSERT_TRUE(eventually([&] { return shown_and_focused("settings"); })) << "the focus did not come back";
    x11_test::press_keys("Tab");
    x11_test::press_keys("Return");
    // The file just saved is the first of the recent ones the dialog lists.
    ASSERT_TRUE(file_dialog("Importa snippet", [&] {
        x11_test::press_keys("Down");
        std::this_thread::sleep_for(300ms);
        x11_test::press_keys("Return");
    })) << app.error_output();
    x11_test::run({"xdotool", "windowactivate", std::to_string(*x_.by_role("settings"))});
    ASSERT_TRUE(eventually([&] { return shown_and_focused("settings"); })) << "the focus did not come back";
    std::this_thread::sleep_for(700ms);
    screenshot("settings", "e2e-snippets-import-preview.png");
    EXPECT_EQ(query_rows("SELECT trigger, content FROM snippets ORDER BY trigger"),
              (std::vector<std::string>{";a|uno", ";b|due"}))
        << "the preview writes nothing";
    x11_test::press_keys("Tab");
    x11_test::press_keys("Return");
    EXPECT_TRUE(eventually([&] {
        return query_rows("SELECT trigger, content FROM snippets ORDER BY trigger") ==
               std::vector<std::string>{";a|UNO", ";b|due", ";c|tre\nsu due righe"};
    })) << app.error_output();
    quit_from_tray(app, *tray_);
}

} // namespace
} // namespace brumeta::e2e
