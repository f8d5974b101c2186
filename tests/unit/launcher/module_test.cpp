#include "launcher/module.hpp"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "hotkeys/hotkey_manager.hpp"
#include "platform/fake/controls.hpp"
#include "scoped_env.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using test::Json;

const HotkeySpec cmd_space{false, false, false, true, "Space"};
const HotkeySpec option_space{true, false, false, false, "Space"};
const char* const cmd_space_text = R"({"alt":false,"ctrl":false,"shift":false,"meta":true,"key":"Space"})";
const char* const no_hotkey_line =
    "[brumeta] nessuna hotkey disponibile per il launcher (default e fallback entrambi occupati)\n";

std::vector<std::string> launcher_hotkeys() {
    std::vector<std::string> out;
    for (const auto& r : hotkey_manager::registrations()) {
        if (r.module == "launcher") {
            out.push_back(spec_of(r.hotkey).accelerator_string());
        }
    }
    return out;
}

std::optional<std::string> tray_accelerator() {
    const auto icon = fake::tray::icon("brumeta-tray");
    for (const auto& item : icon->menu) {
        if (item.id == "open:launcher") {
            return item.accelerator;
        }
    }
    ADD_FAILURE() << "no launcher item";
    return std::nullopt;
}

class LauncherBindingTest : public test::AppTest {
  protected:
    // Enabling the launcher walks $HOME: give it an empty one rather than the developer's.
    void SetUp() override {
        home_env_.emplace("HOME", home_.path().string());
        test::AppTest::SetUp();
    }
    void TearDown() override {
        test::AppTest::TearDown();
        home_env_.reset();
    }

    // Enables the launcher; returns what it wrote to standard error.
    std::string enable_launcher() {
        ::testing::internal::CaptureStderr();
        enable("launcher");
        return ::testing::internal::GetCapturedStderr();
    }

  private:
    test::TempDir home_;
    std::optional<test_common::ScopedEnv> home_env_;
};

TEST_F(LauncherBindingTest, OnAFreeDesktopTheDefaultIsRegistered) {
    EXPECT_EQ(call("launcher_get_hotkey_label"), "") << "nothing registered before it is enabled";
    EXPECT_EQ(enable_launcher(), "");
    EXPECT_EQ(launcher_hotkeys(), std::vector<std::string>{"cmd+Space"});
    EXPECT_EQ(call("launcher_get_hotkey_label"), "Cmd+Space");
    EXPECT_EQ(tray_accelerator(), "cmd+Space");
    ASSERT_TRUE(fake::hotkeys::press(*cmd_space.to_hotkey()));
    EXPECT_TRUE(fake::shell::windows()["launcher"].visible);
    EXPECT_EQ(fake::shell::events().back().event, "launcher://opened");
}

TEST_F(LauncherBindingTest, ATakenDefaultFallsBackToOptionSpaceWhileTheSettingStillShowsTheDefault) {
    fake::hotkeys::occupy(*cmd_space.to_hotkey());
    EXPECT_EQ(enable_launcher(), "");
    EXPECT_EQ(launcher_hotkeys(), std::vector<std::string>{"alt+Space"});
    EXPECT_EQ(call("launcher_get_hotkey_label"), "Option+Space");
    EXPECT_EQ(call("launcher_get_hotkey").dump(), cmd_space_text);
    EXPECT_EQ(tray_accelerator(), "alt+Space");
    ASSERT_TRUE(fake::hotkeys::press(*option_space.to_hotkey()));
    EXPECT_TRUE(fake::shell::windows()["launcher"].visible);
}

TEST_F(LauncherBindingTest, WithBothDefaultsTakenThereIsNoHotkeyNoLabelAndOneLogLine) {
    fake::hotkeys::occupy(*cmd_space.to_hotkey());
    fake::hotkeys::occupy(*option_space.to_hotkey());
    EXPECT_EQ(enable_launcher(), no_hotkey_line);
    EXPECT_TRUE(launcher_hotkeys().empty());
    EXPECT_EQ(call("launcher_get_hotkey_label"), "");
    EXPECT_EQ(tray_accelerator(), std::nullopt);
    // The panel stays reachable from the tray.
    ASSERT_TRUE(fake::tray::select("brumeta-tray", "open:launcher"));
    EXPECT_TRUE(fake::shell::windows()["launcher"].visible);
}

TEST_F(LauncherBindingTest, AStoredSpecIsTheOnlyCandidate) {
    const HotkeySpec stored{true, true, false, false, "KeyK"};
    struct Case {
        const char* what;
        HotkeySpec spec;
        bool occupy;
    };
    const Case cases[] = {
        {"taken", stored, true},
        {"not supported", {true, true, false, false, "KeyA"}, false},
    };
    for (const auto& c : cases) {
        if (c.occupy) {
            fake::hotkeys::occupy(*c.spec.to_hotkey());
        }
        EXPECT_EQ(call("launcher_set_hotkey", {{"spec", to_json(c.spec)}}), Json(nullptr)) << c.what;
        EXPECT_EQ(enable_launcher(), no_hotkey_line) << c.what << ": no fallback after a stored spec";
        EXPECT_TRUE(launcher_hotkeys().empty()) << c.what;
        EXPECT_EQ(call("launcher_get_hotkey_label"), "") << c.what;
        EXPECT_EQ(call("launcher_get_hotkey"), to_json(c.spec)) << c.what;
        enable("launcher", false);
    }
}

TEST_F(LauncherBindingTest, SettingTheHotkeyReplacesTheActiveLabel) {
    fake::hotkeys::occupy(*cmd_space.to_hotkey());
    enable_launcher();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(call("launcher_set_hotkey", {{"spec", {{"ctrl", true}, {"alt", true}, {"key", "KeyK"}}}}),
              Json(nullptr));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(launcher_hotkeys(), std::vector<std::string>{"ctrl+alt+KeyK"});
    EXPECT_EQ(call("launcher_get_hotkey_label"), "Ctrl+Option+KeyK");
    // The tray is rebuilt on module switches only, so it still shows the fallback.
    EXPECT_EQ(tray_accelerator(), "alt+Space");
    enable("shelf");
    EXPECT_EQ(tray_accelerator(), "ctrl+alt+KeyK");
}

TEST_F(LauncherBindingTest, DisablingEmptiesTheLabelAndReEnablingRegistersAgain) {
    enable_launcher();
    enable("launcher", false);
    EXPECT_TRUE(launcher_hotkeys().empty());
    EXPECT_EQ(call("launcher_get_hotkey_label"), "");
    EXPECT_EQ(launcher::active_hotkey_accelerator(), "");

    enable_launcher();
    EXPECT_EQ(launcher_hotkeys(), std::vector<std::string>{"cmd+Space"});
}

} // namespace
} // namespace brumeta
