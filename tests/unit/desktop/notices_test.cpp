// Without a tray to show the icon in, the settings window is the way in: it opens at start-up
// and whenever the tray goes away, and says why at its top.
#include "desktop/notices.hpp"

#include <gtest/gtest.h>

#include "app/startup.hpp"
#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using test::Json;

class DesktopNoticesTest : public test::AppTest {
  protected:
    static bool settings_visible() { return fake::shell::windows().at("settings").visible; }

    // The payloads of the notices event sent to the settings window so far.
    static std::vector<Json> notices_sent() {
        std::vector<Json> out;
        for (const auto& e : fake::shell::events()) {
            if (e.event == desktop::notices_event) {
                EXPECT_EQ(e.target, "settings");
                out.push_back(e.payload);
            }
        }
        return out;
    }
};

TEST_F(DesktopNoticesTest, WithATrayNothingOpensAndNothingIsSaid) {
    EXPECT_FALSE(settings_visible());
    EXPECT_EQ(call("get_desktop_notices"), Json::array());
}

TEST_F(DesktopNoticesTest, WithoutATrayAtStartTheSettingsOpenWithTheLine) {
    test::reset_process_state();
    fake::tray::set_host(false);
    ASSERT_EQ(app::run({.data_dir = data_dir()}), 0);
    EXPECT_TRUE(settings_visible());
    EXPECT_EQ(call("get_desktop_notices"), Json::array({desktop::no_tray_notice}));
}

TEST_F(DesktopNoticesTest, ATrayThatGoesAwayOpensTheSettingsAndOneThatComesBackIsSaidToo) {
    fake::tray::set_host(false);
    EXPECT_TRUE(settings_visible());
    fake::tray::set_host(true);
    EXPECT_TRUE(settings_visible()) << "a tray coming back closes nothing";
    EXPECT_EQ(notices_sent(), (std::vector<Json>{Json::array({desktop::no_tray_notice}), Json::array()}));
    EXPECT_EQ(call("get_desktop_notices"), Json::array());
}

TEST_F(DesktopNoticesTest, AWaylandSessionIsLeftToTheDesktopSection) {
    fake::session::set_wayland(true);
    fake::tray::set_host(false);
    EXPECT_EQ(call("get_desktop_notices"), Json::array({desktop::no_tray_notice}));
}

} // namespace
} // namespace brumeta
