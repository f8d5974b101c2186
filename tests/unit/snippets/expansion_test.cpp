#include <gtest/gtest.h>

#include "hotkeys/hotkey_spec.hpp"
#include "paste/paste.hpp"
#include "platform/fake/controls.hpp"
#include "snippets/expansion.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using test::Json;
using Posted = fake::keyboard::PostedKey;

using fake::keyboard::characters;
const Posted backspace{51, false, false};
const Posted paste_keystroke{9, true, false};
const HotkeySpec pause_hotkey{true, true, false, false, "KeyN"};

class ExpansionTest : public test::AppTest {
  protected:
    void type(std::string_view text) {
        auto typed = fake::keyboard::type(characters(text));
        ASSERT_TRUE(typed) << typed.error();
    }
    void create(const std::string& trigger, const std::string& content) {
        call("snippets_create", {{"input", {{"trigger", trigger}, {"content", content}}}});
    }
};

TEST_F(ExpansionTest, TypedTriggerIsErasedAndItsContentPasted) {
    enable("snippet_manager");
    create(";sig", "Cordiali saluti,\nAnna");
    type(";sig");
    EXPECT_EQ(fake::keyboard::posted(),
              (std::vector<Posted>{backspace, backspace, backspace, backspace, paste_keystroke}));
    EXPECT_EQ(fake::pasteboard::contents().text, "Cordiali saluti,\nAnna");
}

TEST_F(ExpansionTest, OurOwnKeystrokesComeBackWithoutEditingWhatIsTyped) {
    enable("snippet_manager");
    create("v", "vvv");
    create(";sig", "firma");
    type("v");
    EXPECT_EQ(fake::keyboard::posted(), (std::vector<Posted>{backspace, paste_keystroke}));
    type("v");
    EXPECT_EQ(fake::keyboard::posted().size(), 4U) << "a real V typed later still expands";
    // Another module pastes while a trigger is half typed: the paste keystroke's echo (a
    // shortcut, which empties the buffer when the person presses one) is left out.
    type(";s");
    paste::synthesize_cmd_v();
    type("ig");
    EXPECT_EQ(fake::keyboard::posted().size(), 10U) << "';s' before our paste and 'ig' after it expand";
}

TEST_F(ExpansionTest, PauseHotkeyStopsExpansionAndForgetsNothingTypedBefore) {
    enable("snippet_manager");
    create(";sig", "x");
    EXPECT_EQ(call("snippets_is_paused"), false);
    type(";s");
    ASSERT_TRUE(fake::hotkeys::press(*pause_hotkey.to_hotkey()));
    EXPECT_EQ(call("snippets_is_paused"), true);
    type("ig;sig");
    EXPECT_TRUE(fake::keyboard::posted().empty());
    ASSERT_TRUE(fake::hotkeys::press(*pause_hotkey.to_hotkey()));
    type("ig");
    EXPECT_EQ(fake::keyboard::posted().size(), 5U) << "';s' typed before the pause, 'ig' after it";
}

TEST_F(ExpansionTest, DisabledModuleIgnoresKeysAndCreatedSnippetsWorkAtOnce) {
    enable("snippet_manager");
    enable("snippet_manager", false);
    create(";sig", "x");
    type(";sig");
    EXPECT_TRUE(fake::keyboard::posted().empty());
    enable("snippet_manager");
    type(";sig");
    EXPECT_EQ(fake::keyboard::posted().size(), 5U);
    call("snippets_delete", {{"id", 1}});
    type(";sig");
    EXPECT_EQ(fake::keyboard::posted().size(), 5U) << "a deleted snippet no longer fires";
}

TEST_F(ExpansionTest, AStreamThatCannotOpenWritesOneLine) {
    fake::keyboard::fail_stream(true);
    ::testing::internal::CaptureStderr();
    enable("snippet_manager");
    enable("snippet_manager", false);
    enable("snippet_manager");
    snippets::expansion::reset_for_tests(); // joins the stream thread, which wrote its line
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[brumeta] impossibile installare l'event tap per lo Snippet Manager (Accessibility non "
                   "concesso?)\n");
}

TEST_F(ExpansionTest, ASessionWithoutKeyStreamSaysSoWithoutBlamingAPermission) {
    fake::session::set_display(platform::session::Display::wayland);
    fake::keyboard::withhold_stream(true);
    ::testing::internal::CaptureStderr();
    enable("snippet_manager");
    create(";sig", "x");
    snippets::expansion::reset_for_tests();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "[brumeta] espansione degli snippet non disponibile in questa sessione Wayland: Wayland non "
              "dà a un programma comune i tasti premuti nelle altre applicazioni\n");
    EXPECT_FALSE(fake::keyboard::stream_running());
    EXPECT_TRUE(fake::keyboard::posted().empty());
}

TEST_F(ExpansionTest, CreateChecksItsInputAndRepeatedTriggersFail) {
    struct Case {
        Json args;
        std::string error;
    };
    const std::vector<Case> cases{
        {Json::object(), "comando snippets_create: argomento 'input' mancante"},
        {{{"input", {{"trigger", "a"}}}}, "comando snippets_create: argomento 'content' mancante"},
        {{{"input", {{"trigger", 1}, {"content", "x"}}}},
         "comando snippets_create: argomento 'trigger' non valido (atteso stringa)"},
    };
    for (const auto& c : cases) {
        auto result = invoke("snippets_create", c.args);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
    }
    create(";a", "uno");
    auto again = invoke("snippets_create", {{"input", {{"trigger", ";a"}, {"content", "due"}}}});
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), "UNIQUE constraint failed: snippets.trigger");
    EXPECT_EQ(call("snippets_list").dump(), R"([{"id":1,"trigger":";a","content":"uno"}])");
}

} // namespace
} // namespace brumeta
