#include "app/startup.hpp"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "hotkeys/hotkey_manager.hpp"
#include "hotkeys/hotkey_spec.hpp"
#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using test::exec_sql;
using test::Json;
using test::query_text;

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class StartupTest : public test::AppTest {};

TEST_F(StartupTest, AFirstStartOnANewDatabaseLeavesEverythingOffAndHidden) {
    EXPECT_EQ(query_text("SELECT count(*) FROM module_state") +
                  query_text("SELECT count(*) FROM app_settings"),
              "00")
        << "nothing is written at start-up";
    EXPECT_TRUE(fake::hotkeys::registered().empty());
    EXPECT_TRUE(hotkey_manager::registrations().empty());
    for (const auto& [label, state] : fake::shell::windows()) {
        EXPECT_FALSE(state.visible) << label;
    }
    std::vector<std::string> labels;
    for (const auto& [label, state] : fake::shell::windows()) {
        labels.push_back(label);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"clipboard", "emoji", "launcher", "quick_task", "scratchpad",
                                                "settings", "shelf"}));
    auto tray = fake::tray::icon("brumeta-tray");
    ASSERT_TRUE(tray);
    for (const auto& item : tray->menu) {
        if (item.id.starts_with("noop:") || item.id.starts_with("open:")) {
            EXPECT_TRUE(item.label.starts_with("\u25CB ") && item.label.ends_with(" (disattivato)"))
                << item.label;
            EXPECT_FALSE(item.enabled) << item.label;
        }
    }
    EXPECT_EQ(tray->title, std::nullopt);
    EXPECT_TRUE(fake::click_outside::installed());
    EXPECT_TRUE(fake::shell::accessory_policy());
    EXPECT_EQ(read_file(data_dir() / "brumeta.pid"), "4242");
    EXPECT_TRUE(fake::process::terminated().empty());
    EXPECT_TRUE(fake::shell::events().empty());
}

TEST_F(StartupTest, StartingAgainRegistersTheHotkeysOfTheModulesThatAreOn) {
    exec_sql(
        "INSERT INTO module_state (module_id, enabled) VALUES ('clipboard_manager', 1), ('emoji_picker', 1), "
        "('shelf', 0)");
    restart();
    std::vector<std::string> held;
    for (const auto& r : hotkey_manager::registrations()) {
        held.push_back(r.module + " " + spec_of(r.hotkey).accelerator_string());
    }
    std::ranges::sort(held);
    EXPECT_EQ(held,
              (std::vector<std::string>{"clipboard_manager ctrl+alt+KeyV", "emoji_picker ctrl+alt+KeyE"}));
    ASSERT_TRUE(fake::hotkeys::press(*HotkeySpec{true, true, false, false, "KeyE"}.to_hotkey()));
    EXPECT_TRUE(fake::shell::windows()["emoji"].visible);
}

TEST_F(StartupTest, ANewInstanceEndsThePreviousOneNamedInThePidFile) {
    std::ofstream(data_dir() / "brumeta.pid") << "12\n";
    test::reset_process_state();
    fake::process::add(12, true);
    fake::process::add(13, false);
    ASSERT_EQ(app::run({.data_dir = data_dir()}), 0);
    EXPECT_EQ(fake::process::terminated(), std::vector<std::uint32_t>{12});
    EXPECT_EQ(read_file(data_dir() / "brumeta.pid"), "4242");

    std::ofstream(data_dir() / "brumeta.pid") << "13";
    test::reset_process_state();
    fake::process::add(13, false);
    ASSERT_EQ(app::run({.data_dir = data_dir()}), 0);
    EXPECT_TRUE(fake::process::terminated().empty()) << "another program's process is left alone";
}

TEST_F(StartupTest, ATrayThatCannotBeCreatedAbortsStartUp) {
    test::reset_process_state();
    fake::tray::fail_create("nessuna area di notifica");
    ::testing::internal::CaptureStderr();
    int status = app::run({.data_dir = data_dir()});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[brumeta] nessuna area di notifica\n");
    EXPECT_NE(status, 0);
    EXPECT_FALSE(fake::click_outside::installed());
    EXPECT_FALSE(fake::shell::accessory_policy());
}

TEST_F(StartupTest, QuitAppEndsTheProcessWithStatusZeroWhileAPanelIsVisible) {
    test::reset_process_state();
    fake::shell::set_driver([] {
        fake::shell::invoke("set_module_enabled", {{"moduleId", "clipboard_manager"}, {"enabled", true}});
        ASSERT_TRUE(fake::hotkeys::press(*HotkeySpec{true, true, false, false, "KeyV"}.to_hotkey()));
        ASSERT_TRUE(fake::shell::windows()["clipboard"].visible);
        fake::shell::invoke("quit_app", Json::object());
    });
    EXPECT_EQ(app::run({.data_dir = data_dir()}), 0);
    EXPECT_EQ(fake::shell::exit_status(), 0);
}

} // namespace
} // namespace brumeta
