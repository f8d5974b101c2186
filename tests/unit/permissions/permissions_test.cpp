#include "permissions/permissions.hpp"

#include <gtest/gtest.h>

#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using test::Json;

class PermissionsTest : public test::AppTest {};

TEST_F(PermissionsTest, StatusAsksAtEveryCallAndListsScreenRecordingOnlyWhereTheSystemHasIt) {
    // A system without a screen-recording permission (Linux) shows no row a person cannot act on.
    EXPECT_EQ(call("get_permission_status").dump(), R"([{"kind":"accessibility","granted":false}])");
    fake::accessibility::set_trusted(true);
    EXPECT_EQ(call("get_permission_status").dump(), R"([{"kind":"accessibility","granted":true}])");
    EXPECT_EQ(fake::accessibility::trust_queries(), 2);
    fake::accessibility::set_screen_recording(false);
    EXPECT_EQ(call("get_permission_status").dump(),
              R"([{"kind":"accessibility","granted":true},{"kind":"screen_recording","granted":false}])");
    fake::accessibility::set_trusted(false);
    fake::accessibility::set_screen_recording(true);
    EXPECT_EQ(call("get_permission_status").dump(),
              R"([{"kind":"accessibility","granted":false},{"kind":"screen_recording","granted":true}])");
    EXPECT_FALSE(permissions::accessibility_granted());
}

TEST_F(PermissionsTest, OpeningSettingsOpensThePaneOfAKnownKindOnly) {
    EXPECT_EQ(call("open_permission_settings", {{"kind", "accessibility"}}), Json(nullptr));
    EXPECT_EQ(call("open_permission_settings", {{"kind", "screen_recording"}}), Json(nullptr));
    for (const std::string kind : {"camera", "Accessibility", "accessibility ", ""}) {
        auto result = invoke("open_permission_settings", {{"kind", kind}});
        ASSERT_FALSE(result) << kind;
        EXPECT_EQ(result.error(), "permesso sconosciuto: " + kind);
    }
    EXPECT_EQ(fake::workspace::opened_addresses(),
              (std::vector<std::string>{
                  "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility",
                  "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"}));
}

TEST_F(PermissionsTest, AnOpenerThatCannotStartAnswersTheSystemsText) {
    fake::workspace::fail_open("No such file or directory");
    auto result = invoke("open_permission_settings", {{"kind", "accessibility"}});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "No such file or directory");
}

} // namespace
} // namespace brumeta
