// Pasting where the desktop lets no keys through, and the desktop's consent to posted keys kept
// in the settings store across starts.
#include "paste/paste.hpp"

#include <gtest/gtest.h>

#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;

class PasteConsentTest : public test::AppTest {};

TEST_F(PasteConsentTest, WithoutPostedKeysAPasteSaysTheTextIsOnTheClipboard) {
    paste::synthesize_cmd_v();
    EXPECT_EQ(fake::keyboard::posted().size(), 1U);
    EXPECT_TRUE(fake::notify::shown().empty());

    fake::session::set_can_post_keys(false);
    paste::synthesize_cmd_v();
    EXPECT_EQ(fake::keyboard::posted().size(), 1U) << "no key posted where none gets through";
    ASSERT_EQ(fake::notify::shown().size(), 1U);
    EXPECT_EQ(fake::notify::shown()[0].body, paste::clipboard_only_notice);
}

// A write the clipboard does not take is not followed by the paste keystroke, which would paste
// whatever the clipboard held before.
TEST_F(PasteConsentTest, AWriteTheClipboardRefusesPastesNothingAndSaysSo) {
    fake::pasteboard::copy({.types = {"UTF8_STRING"}, .text = "prima", .png = std::nullopt});
    fake::pasteboard::refuse_writes(true);
    paste::paste_text("nuovo");
    paste::paste_png("\x89PNG");
    EXPECT_TRUE(fake::keyboard::posted().empty());
    EXPECT_EQ(fake::pasteboard::contents().text, "prima");
    ASSERT_EQ(fake::notify::shown().size(), 2U);
    EXPECT_EQ(fake::notify::shown()[0].body, paste::clipboard_refused_notice);

    fake::pasteboard::refuse_writes(false);
    paste::paste_text("nuovo");
    EXPECT_EQ(fake::keyboard::posted().size(), 1U);
    EXPECT_EQ(fake::pasteboard::contents().text, "nuovo");
}

TEST_F(PasteConsentTest, TheConsentTokenIsKeptInTheSettingsAcrossStarts) {
    EXPECT_EQ(fake::key_consent::load(), std::nullopt);
    fake::key_consent::save("token-1");
    EXPECT_EQ(test::query_text("SELECT value FROM app_settings WHERE key = 'desktop.key_consent_token'"),
              "token-1");
    restart();
    EXPECT_EQ(fake::key_consent::load(), "token-1");
    fake::key_consent::save("token-2");
    EXPECT_EQ(fake::key_consent::load(), "token-2");
}

} // namespace
} // namespace brumeta
