// The snippet expander in the real brumeta: triggers typed with xdotool into another
// application's GTK window, on a US and on an Italian keyboard.
#include <map>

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

// Whether the field reports `text` within `timeout`, whatever it reports before.
bool text_becomes(TextField& field, const std::string& text, std::chrono::milliseconds timeout = 10s) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (field.next_text(left) == text) {
            return true;
        }
    }
    return false;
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

} // namespace
} // namespace brumeta::e2e
