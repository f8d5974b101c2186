// The settings section "Desktop": one row per capability, right for each kind of session and
// desktop, with the lines to paste where the person has to bind keys.
#include "desktop/capabilities.hpp"

#include <array>
#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
namespace offers = platform::desktop_offers;
using desktop::Status;
using offers::Session;
using test::Json;

std::map<std::string, Status> statuses(const std::vector<desktop::CapabilityRow>& rows) {
    std::map<std::string, Status> out;
    for (const auto& row : rows) {
        out[row.id] = row.status;
    }
    return out;
}

const desktop::CapabilityRow& row(const std::vector<desktop::CapabilityRow>& rows, const std::string& id) {
    for (const auto& r : rows) {
        if (r.id == id) {
            return r;
        }
    }
    throw std::runtime_error("no row " + id);
}

class CapabilitiesTest : public test::AppTest {};

TEST_F(CapabilitiesTest, EachSessionAndDesktopGetsItsRows) {
    constexpr auto W = Status::works;
    constexpr auto A = Status::needs_action;
    constexpr auto N = Status::not_possible;
    const struct {
        const char* name;
        offers::Offers offers;
        // hotkeys, panels, clipboard history, paste, snippet expansion, window control, tray
        std::array<Status, 7> want;
    } cases[] = {
        {"X11", {Session::x11, "xfce", {desktop::tray_host_feature}}, {W, W, W, W, W, W, W}},
        {"X11 without a tray", {Session::x11, "", {}}, {W, W, W, W, W, W, A}},
        {"XWayland", {Session::x11_on_wayland, "kde", {desktop::tray_host_feature}}, {A, W, N, N, N, N, W}},
        {"KDE with its portals",
         {Session::wayland,
          "kde",
          {offers::global_shortcuts_bound, offers::global_shortcuts_portal, offers::remote_desktop_portal,
           offers::layer_shell, desktop::tray_host_feature}},
         {W, W, N, A, N, N, W}},
        {"KDE after consent",
         {Session::wayland, "kde", {offers::global_shortcuts_portal, offers::remote_desktop_session}},
         {A, W, N, W, N, N, A}},
        {"Sway", {Session::wayland, "sway", {offers::layer_shell}}, {A, W, N, N, N, N, A}},
        {"Sway answering on its IPC",
         {Session::wayland, "sway", {offers::data_control, offers::virtual_keyboard, offers::sway_ipc}},
         {A, W, W, W, N, W, A}},
        {"KWin with its scripting",
         {Session::wayland, "kde", {offers::data_control, offers::kwin_scripting}},
         {A, W, W, N, N, W, A}},
        {"GNOME 43 without brumeta's extension",
         {Session::wayland, "ubuntu:gnome", {offers::remote_desktop_portal}},
         {A, A, A, A, N, A, A}},
        {"GNOME 43 with brumeta's extension",
         {Session::wayland, "gnome", {offers::remote_desktop_portal, offers::gnome_shell_extension}},
         {W, W, W, W, N, W, W}},
        {"A portal that kept the consent",
         {Session::wayland, "kde", {offers::remote_desktop_portal, offers::remote_desktop_remembered}},
         {A, W, N, W, N, N, A}},
    };
    const char* const ids[] = {"hotkeys",        "panels", "clipboard_history", "paste", "snippet_expansion",
                               "window_control", "tray"};
    for (const auto& c : cases) {
        const auto got = statuses(desktop::capability_rows(c.offers));
        ASSERT_EQ(got.size(), 7U) << c.name;
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(got.at(ids[i]), c.want.at(i)) << c.name << ": " << ids[i];
        }
    }
    // The paste row promises to remember the consent nowhere: it says what the portal did.
    const auto paste = [](std::vector<std::string> features) {
        return row(desktop::capability_rows({Session::wayland, "gnome", std::move(features)}), "paste")
            .detail;
    };
    for (const auto& detail : {paste({offers::remote_desktop_portal}),
                               paste({offers::remote_desktop_portal, offers::remote_desktop_each_time})}) {
        EXPECT_EQ(detail.find("ricorder"), std::string::npos) << detail;
    }
    EXPECT_NE(paste({offers::remote_desktop_portal, offers::remote_desktop_each_time}).find("ogni volta"),
              std::string::npos);
    EXPECT_NE(row(desktop::capability_rows({Session::wayland, "ubuntu:gnome", {}}), "window_control")
                  .detail.find("GNOME Shell"),
              std::string::npos);
    // Said as what this session lacks, never as a permission to grant.
    for (const auto* desktop_name : {"sway", "kde", "ubuntu:gnome"}) {
        const auto snippets =
            row(desktop::capability_rows({Session::wayland, desktop_name, {}}), "snippet_expansion");
        EXPECT_TRUE(snippets.detail.starts_with("Non disponibile in questa sessione Wayland: "))
            << snippets.detail;
        EXPECT_EQ(snippets.detail.find("Accessibility"), std::string::npos);
    }
}

TEST_F(CapabilitiesTest, SwayGetsALinePerEnabledHotkeyWhoseCommandWorksThereAndGnomeTheStepToItsExtension) {
    enable("clipboard_manager");
    enable("pomodoro_timer"); // no remote command: no line
    enable("window_manager");
    call("clipboard_set_hotkey",
         {{"spec", {{"alt", false}, {"ctrl", true}, {"shift", true}, {"meta", true}, {"key", "Space"}}}});
    const auto sway =
        row(desktop::capability_rows({Session::wayland, "sway", {offers::sway_ipc}}), "hotkeys");
    ASSERT_EQ(sway.lines.size(), 14U);
    // Registry order: the window manager's actions, then the clipboard panel.
    EXPECT_EQ(sway.lines[0], "bindsym Ctrl+Alt+Left exec brumeta --action left_half");
    EXPECT_EQ(sway.lines[12], "bindsym Ctrl+Alt+grave exec brumeta --action cycle_same_app");
    EXPECT_EQ(sway.lines[13], "bindsym Ctrl+Shift+Mod4+space exec brumeta --toggle clipboard");
    EXPECT_NE(sway.detail.find("~/.config/sway/config"), std::string::npos);

    // Every row GNOME's extension makes work names the same one step, and only that.
    for (const auto* id : {"hotkeys", "panels", "clipboard_history", "window_control"}) {
        const auto gnome = row(desktop::capability_rows({Session::wayland, "gnome", {}}), id);
        EXPECT_EQ(gnome.lines, std::vector<std::string>{"gnome-extensions enable brumeta@mirapo.com"}) << id;
        EXPECT_NE(gnome.detail.find("esci dalla sessione e rientra"), std::string::npos) << id;
    }
    // XWayland on GNOME moves no native window: its window actions are not offered.
    const auto gnome_x11 = row(desktop::capability_rows({Session::x11_on_wayland, "gnome", {}}), "hotkeys");
    EXPECT_EQ(gnome_x11.lines,
              std::vector<std::string>{"Ctrl+Shift+Super+space: brumeta --toggle clipboard"});
}

TEST_F(CapabilitiesTest, TheSettingsWindowHearsOfEveryChange) {
    const auto sent = [] {
        int n = 0;
        for (const auto& e : fake::shell::events()) {
            if (e.event == desktop::capabilities_event) {
                EXPECT_EQ(e.target, "settings");
                ++n;
            }
        }
        return n;
    };
    const Json answered = call("get_desktop_capabilities");
    ASSERT_EQ(answered.size(), 7U);
    EXPECT_EQ(answered[0], Json({{"id", "hotkeys"},
                                 {"name", "Scorciatoie globali"},
                                 {"status", "works"},
                                 {"detail", "Tasti globali del server X."},
                                 {"lines", Json::array()}}));
    const int before = sent();
    fake::desktop_offers::set({Session::wayland, "sway", {}});
    EXPECT_EQ(sent(), before + 1);
    enable("launcher");
    EXPECT_EQ(sent(), before + 2);
    fake::tray::set_host(false);
    EXPECT_EQ(sent(), before + 3);
    EXPECT_EQ(call("get_desktop_capabilities")[0]["lines"],
              Json::array({"bindsym Mod4+space exec brumeta --toggle launcher"}));
}

} // namespace
} // namespace brumeta
