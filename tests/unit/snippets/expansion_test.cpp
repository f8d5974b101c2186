#include <gtest/gtest.h>

#include "hotkeys/hotkey_spec.hpp"
#include "platform/fake/controls.hpp"
#include "snippets/expansion.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using test::Json;
using Posted = fake::keyboard::PostedKey;

// macOS key codes.
constexpr std::uint16_t k_semicolon = 41;
constexpr std::uint16_t k_s = 1;
constexpr std::uint16_t k_i = 34;
constexpr std::uint16_t k_g = 5;
constexpr std::uint16_t k_v = 9;
const std::vector<std::uint16_t> typed_sig{k_semicolon, k_s, k_i, k_g};
const Posted backspace{51, false, false};
const Posted paste_keystroke{9, true, false};
const HotkeySpec pause_hotkey{true, true, false, false, "KeyN"};

class ExpansionTest : public test::AppTest {
  protected:
    void type(const std::vector<std::uint16_t>& codes) {
        auto typed = fake::keyboard::type(codes);
        ASSERT_TRUE(typed) << typed.error();
    }
    void create(const std::string& trigger, const std::string& content) {
        call("snippets_create", {{"input", {{"trigger", trigger}, {"content", content}}}});
    }
};

TEST_F(ExpansionTest, TypedTriggerIsErasedAndItsContentPasted) {
    enable("snippet_manager");
    create(";sig", "Cordiali saluti,\nAnna");
    type(typed_sig);
    EXPECT_EQ(fake::keyboard::posted(),
              (std::vector<Posted>{backspace, backspace, backspace, backspace, paste_keystroke}));
    EXPECT_EQ(fake::pasteboard::contents().text, "Cordiali saluti,\nAnna");
}

TEST_F(ExpansionTest, AnExpansionNeverTriggersAnother) {
    enable("snippet_manager");
    // The paste keystroke's V comes back through the stream and would end this trigger.
    create("v", "vvv");
    type({k_v});
    EXPECT_EQ(fake::keyboard::posted(), (std::vector<Posted>{backspace, paste_keystroke}));
    type({k_v});
    EXPECT_EQ(fake::keyboard::posted().size(), 4U) << "a real V typed later still expands";
}

TEST_F(ExpansionTest, PauseHotkeyStopsExpansionAndForgetsNothingTypedBefore) {
    enable("snippet_manager");
    create(";sig", "x");
    EXPECT_EQ(call("snippets_is_paused"), false);
    type({k_semicolon, k_s});
    ASSERT_TRUE(fake::hotkeys::press(*pause_hotkey.to_hotkey()));
    EXPECT_EQ(call("snippets_is_paused"), true);
    type({k_i, k_g, k_semicolon, k_s, k_i, k_g});
    EXPECT_TRUE(fake::keyboard::posted().empty());
    ASSERT_TRUE(fake::hotkeys::press(*pause_hotkey.to_hotkey()));
    type({k_i, k_g});
    EXPECT_EQ(fake::keyboard::posted().size(), 5U) << "';s' typed before the pause, 'ig' after it";
}

TEST_F(ExpansionTest, DisabledModuleIgnoresKeysAndCreatedSnippetsWorkAtOnce) {
    enable("snippet_manager");
    enable("snippet_manager", false);
    create(";sig", "x");
    type(typed_sig);
    EXPECT_TRUE(fake::keyboard::posted().empty());
    enable("snippet_manager");
    type(typed_sig);
    EXPECT_EQ(fake::keyboard::posted().size(), 5U);
    call("snippets_delete", {{"id", 1}});
    type(typed_sig);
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
    fake::keyboard::set_stream_unavailable(
        "non disponibile in questa sessione Wayland: nessun flusso di tasti");
    ::testing::internal::CaptureStderr();
    enable("snippet_manager");
    create(";sig", "x");
    snippets::expansion::reset_for_tests();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[brumeta] espansione degli snippet non disponibile in questa sessione Wayland: nessun "
                   "flusso di tasti\n");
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
