// brumeta-devhost as the views' tests see it: the ready line, requests and answers, event
// lines printed before the answer of the command that caused them, and the fake platform's
// controls.
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "devhost_client.hpp"
#include "support/temp_dir.hpp"

namespace brumeta::test {
namespace {

const Json ctrl_alt_v = Json::parse(R"({"alt":true,"ctrl":true,"shift":false,"meta":false,"key":"KeyV"})");
const Json ctrl_alt_s = Json::parse(R"({"alt":true,"ctrl":true,"key":"KeyS"})");
const Json cmd_space = Json::parse(R"({"meta":true,"key":"Space"})");
const Json option_space = Json::parse(R"({"alt":true,"key":"Space"})");

class DevhostContractTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_.emplace(tmp_.path() / "data", stderr_file());
        auto ready = host_->read_line();
        ASSERT_TRUE(ready);
        ASSERT_EQ(ready->dump(), R"({"ready":true})");
    }

    [[nodiscard]] std::filesystem::path stderr_file() const { return tmp_.path() / "stderr.txt"; }
    [[nodiscard]] std::string stderr_text() const {
        std::ifstream in(stderr_file());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    Devhost& host() { return *host_; }
    void enable(const std::string& module) {
        auto lines = host_->request("set_module_enabled", {{"moduleId", module}, {"enabled", true}});
        // The hotkey states the switch changed come first, when they changed.
        ASSERT_GE(lines.size(), 2U) << Json(lines).dump();
        EXPECT_EQ(lines[lines.size() - 2]["event"], "modules://changed");
        EXPECT_EQ(lines.back()["ok"], nullptr);
    }
    // Every module the core lists, in registry order, with the ones in `on` enabled.
    Json modules_with(const std::vector<std::string>& on) {
        auto out = Json::array();
        for (const auto& details : host_->ok("list_module_details")) {
            const std::string id = details["id"];
            out.push_back({{"id", id}, {"enabled", std::ranges::find(on, id) != on.end()}});
        }
        return out;
    }
    Json window(const std::string& label) { return host_->ok("devhost.windows")[label]; }
    Json tray_item(const std::string& id) {
        const Json tray = host_->ok("devhost.tray");
        for (const auto& item : tray["menu"]) {
            if (item.contains("id") && item["id"] == id) {
                return item;
            }
        }
        ADD_FAILURE() << "no tray item " << id;
        return {};
    }

    TempDir tmp_;
    std::optional<Devhost> host_;
};

TEST_F(DevhostContractTest, TheViewsTestsKnowTheModulesAsTheCoreListsThem) {
    const auto recorded = std::filesystem::path(BRUMETA_SOURCE_DIR) / "ui/tests/unit/moduleDetails.json";
    std::ifstream in(recorded);
    ASSERT_TRUE(in) << recorded;
    const Json answer = host().ok("list_module_details");
    EXPECT_EQ(Json::parse(in), answer) << "record the core's answer again in " << recorded << ":\n"
                                       << answer.dump(2);
    EXPECT_EQ(answer.size(), modules_with({}).size());
}

TEST_F(DevhostContractTest, AModuleSwitchPrintsItsEventBeforeItsAnswer) {
    EXPECT_EQ(host().ok("list_modules"), modules_with({}));
    const Json shelf_on = modules_with({"shelf"});
    auto lines = host().request("set_module_enabled", {{"moduleId", "shelf"}, {"enabled", true}});
    ASSERT_EQ(lines.size(), 4U);
    // The Desktop section hears of the hotkeys that may now need a step of the person's.
    EXPECT_EQ(lines[0]["event"], "desktop://capabilities");
    // The listener of the switch registers the shelf's hotkey before the views hear of it.
    EXPECT_EQ(
        lines[1].dump(),
        R"({"event":"hotkeys://changed","payload":[{"module":"shelf","action":null,)"
        R"("accelerator":"ctrl+alt+KeyS","active":true,"reason":null,"desktop_assigns":false,"trigger":null}],)"
        R"("target":null})");
    EXPECT_EQ(lines[2].dump(),
              Json({{"event", "modules://changed"}, {"payload", shelf_on}, {"target", nullptr}}).dump());
    EXPECT_EQ(lines[3].dump(), R"({"id":4,"ok":null})");
    EXPECT_EQ(host().ok("list_modules"), modules_with({"shelf"}));
    EXPECT_EQ(host().ok("devhost.hotkeys").dump(), R"([{"module":"shelf","accelerator":"ctrl+alt+KeyS"}])");
}

TEST_F(DevhostContractTest, ArgumentErrorsAndUnknownCommandsAreAnsweredAndTheHostCarriesOn) {
    EXPECT_EQ(host().error("set_module_enabled", {{"module_id", "shelf"}, {"enabled", true}}),
              "comando set_module_enabled: argomento 'moduleId' mancante");
    EXPECT_EQ(host().error("set_module_enabled", {{"moduleId", "shelf"}, {"enabled", "yes"}}),
              "comando set_module_enabled: argomento 'enabled' non valido (atteso booleano)");
    EXPECT_EQ(host().error("set_module_enabled", {{"moduleId", "Shelf"}, {"enabled", true}}),
              "modulo sconosciuto: Shelf");
    EXPECT_EQ(host().error("shelf_set_hotkey", {{"spec", {{"alt", "yes"}, {"key", "KeyS"}}}}),
              "comando shelf_set_hotkey: argomento 'spec' non valido (atteso HotkeySpec)");
    EXPECT_NE(host().error("no_such_command").find("no_such_command"), std::string::npos);
    EXPECT_NE(host().error("List_modules").find("List_modules"), std::string::npos);

    host().send_line("this is not json");
    auto answer = host().read_line();
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["id"], nullptr);
    EXPECT_TRUE((*answer)["error"].is_string());

    EXPECT_EQ(host().ok("list_modules", {{"extra", 1}}), modules_with({}));
}

TEST_F(DevhostContractTest, APanelHotkeyTogglesItsPanelAndAnnouncesTheShowingToThatWindowOnly) {
    enable("clipboard_manager");
    EXPECT_EQ(host().ok("devhost.hotkeys").dump(),
              R"([{"module":"clipboard_manager","accelerator":"ctrl+alt+KeyV"}])");
    EXPECT_EQ(host().ok("clipboard_get_hotkey"), ctrl_alt_v);

    auto lines = host().request("devhost.press", {{"spec", ctrl_alt_v}});
    ASSERT_EQ(lines.size(), 2U) << Json(lines).dump();
    EXPECT_EQ(lines[0].dump(), R"({"event":"clipboard://opened","payload":null,"target":"clipboard"})");
    EXPECT_EQ(lines[1]["ok"], nullptr);
    auto windows = host().ok("devhost.windows");
    for (const auto& [label, state] : windows.items()) {
        EXPECT_EQ(state.dump(), label == "clipboard" ? R"({"visible":true,"focused":true})"
                                                     : R"({"visible":false,"focused":false})")
            << label;
    }
    EXPECT_EQ(host().ok("devhost.window_log").dump(),
              R"(["center:clipboard","show:clipboard","focus:clipboard"])");

    EXPECT_EQ(host().ok("devhost.press", {{"spec", ctrl_alt_v}}), nullptr) << "hiding announces nothing";
    EXPECT_EQ(window("clipboard")["visible"], false);
    EXPECT_FALSE(host().error("devhost.press", {{"spec", ctrl_alt_s}}).empty())
        << "nothing registered for it";

    host().request("devhost.press", {{"spec", ctrl_alt_v}});
    ASSERT_EQ(window("clipboard")["visible"], true);
    host().ok("devhost.window_event", {{"label", "clipboard"}, {"event", "focus_lost"}});
    EXPECT_EQ(window("clipboard")["visible"], false);
    host().ok("open_settings");
    host().ok("devhost.window_event", {{"label", "settings"}, {"event", "close_requested"}});
    EXPECT_EQ(window("settings")["visible"], false);
}

TEST_F(DevhostContractTest, ATakenDefaultGivesTheLauncherItsFallback) {
    host().ok("devhost.occupy", {{"spec", cmd_space}});
    enable("launcher");
    EXPECT_EQ(host().ok("launcher_get_hotkey_label"), "Option+Space");
    EXPECT_EQ(host().ok("launcher_get_hotkey").dump(),
              R"({"alt":false,"ctrl":false,"shift":false,"meta":true,"key":"Space"})");
    EXPECT_EQ(host().ok("devhost.hotkeys").dump(), R"([{"module":"launcher","accelerator":"alt+Space"}])");
    EXPECT_EQ(tray_item("open:launcher")["accelerator"], "alt+Space");
}

TEST_F(DevhostContractTest, WithBothLauncherDefaultsTakenTheLauncherHasNoHotkey) {
    host().ok("devhost.occupy", {{"spec", cmd_space}});
    host().ok("devhost.occupy", {{"spec", option_space}});
    enable("launcher");
    EXPECT_EQ(host().ok("launcher_get_hotkey_label"), "");
    EXPECT_EQ(host().ok("devhost.hotkeys"), Json::array());
    EXPECT_EQ(tray_item("open:launcher").dump(),
              R"({"id":"open:launcher","label":"Apri Launcher","enabled":true,"accelerator":null})");
    host().send_line(R"({"id":"q","cmd":"quit_app"})");
    EXPECT_EQ(host().read_line(), std::nullopt);
    host().wait_exit();
    EXPECT_EQ(
        stderr_text(),
        "[brumeta] nessuna hotkey disponibile per il launcher (default e fallback entrambi occupati)\n");
}

TEST_F(DevhostContractTest, TheTrayMenuShowsEveryModuleAndActsOnChoices) {
    auto item = [](const std::string& id, const std::string& label, bool enabled, const Json& accelerator) {
        return Json{{"id", id}, {"label", label}, {"enabled", enabled}, {"accelerator", accelerator}};
    };
    const Json separator{{"separator", true}};
    auto menu = Json::array({item("title", "brumeta", false, nullptr), separator});
    for (const auto& details : host().ok("list_module_details")) {
        const std::string id = details["id"];
        const std::string name = details["display_name"];
        menu.push_back(item("noop:" + id, "\u25CB " + name + " (disattivato)", false, nullptr));
    }
    for (const auto& last : {separator, item("open_settings", "Impostazioni\u2026", true, nullptr), separator,
                             item("quit", "Esci", true, nullptr)}) {
        menu.push_back(last);
    }
    EXPECT_EQ(host().ok("devhost.tray").dump(), Json({{"title", nullptr}, {"menu", menu}}).dump());
    EXPECT_FALSE(host().error("devhost.tray_select", {{"id", "noop:shelf"}}).empty()) << "greyed";

    host().ok("devhost.tray_select", {{"id", "open_settings"}});
    EXPECT_EQ(window("settings").dump(), R"({"visible":true,"focused":true})");

    enable("shelf");
    enable("pomodoro_timer");
    EXPECT_EQ(tray_item("open:shelf").dump(), item("open:shelf", "Apri Shelf", true, "ctrl+alt+KeyS").dump());
    EXPECT_EQ(tray_item("noop:pomodoro_timer").dump(),
              item("noop:pomodoro_timer", "\u25CF Pomodoro Timer", false, nullptr).dump());
    auto lines = host().request("devhost.tray_select", {{"id", "open:shelf"}});
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].dump(), R"({"event":"shelf://opened","payload":null,"target":"shelf"})");
    EXPECT_EQ(window("shelf")["visible"], true);
}

TEST_F(DevhostContractTest, AClickOutsideAPanelOnAScaleTwoDisplayHidesItButNotTheShelf) {
    host().ok("devhost.display", {{"width", 1440}, {"height", 900}, {"scale", 2}});
    enable("launcher");
    enable("shelf");
    host().request("devhost.press", {{"spec", cmd_space}});  // launcher: 400,240 640x420 points
    host().request("devhost.press", {{"spec", ctrl_alt_s}}); // shelf: 560,210 320x480 points

    // Clicks arrive in points with the origin at the bottom left of the display.
    host().ok("devhost.click", {{"x", 500}, {"y", 900 - 300}});
    EXPECT_EQ(window("launcher")["visible"], true);
    host().ok("devhost.click", {{"x", 1100}, {"y", 900 - 700}}); // inside the pixel rectangle only
    EXPECT_EQ(window("launcher")["visible"], false);
    EXPECT_EQ(window("shelf")["visible"], true);
}

TEST_F(DevhostContractTest, TheLoginItemOperationsAreAnswered) {
    EXPECT_EQ(host().ok("login_item.is_enabled"), false);
    EXPECT_EQ(host().ok("login_item.enable"), nullptr);
    EXPECT_EQ(host().ok("login_item.is_enabled"), true);
    EXPECT_EQ(host().ok("login_item.disable"), nullptr);
    EXPECT_EQ(host().ok("login_item.is_enabled"), false);
}

TEST_F(DevhostContractTest, TheFakeDesktopIsSnappedCycledAndReadBack) {
    host().ok("devhost.accessibility", {{"granted", true}});
    EXPECT_EQ(host().ok("devhost.ax", Json::parse(R"({
        "apps": [{"pid": 7, "bundle_id": "Editor",
                  "windows": [{"title": "a", "frame": {"x": 1, "y": 2, "w": 3, "h": 4}}, {"title": null}, {}]}],
        "focused": [7, 0],
        "display": {"x": 100, "y": 50, "w": 1000, "h": 600}})")),
              nullptr);
    enable("window_manager");
    EXPECT_EQ(host().ok("devhost.press", {{"spec", {{"alt", true}, {"ctrl", true}, {"key", "KeyG"}}}}),
              nullptr);
    EXPECT_EQ(host().ok("devhost.press", {{"spec", {{"alt", true}, {"ctrl", true}, {"key", "Backquote"}}}}),
              nullptr);
    // The right third, its edges on whole pixels: 100 + 2000/3 rounds to 767, 1100 - 767 = 333.
    const double left = 767.0;
    const double third = 333.0;
    EXPECT_EQ(host().ok("devhost.ax_frames"),
              (Json{{"apps",
                     Json::array(
                         {{{"pid", 7},
                           {"bundle_id", "Editor"},
                           {"windows",
                            Json::array({{{"title", "a"},
                                          {"frame", {{"x", left}, {"y", 50.0}, {"w", third}, {"h", 600.0}}}},
                                         {{"title", nullptr}, {"frame", nullptr}},
                                         {{"title", nullptr}, {"frame", nullptr}}})}}})},
                    {"focused", Json::array({7, 1})}}));
    EXPECT_EQ(host().error("devhost.ax", {{"apps", Json::array()}, {"focused", Json::array({7, 0})}}),
              "comando devhost.ax: nessuna finestra [7,0]");
    EXPECT_EQ(host().error("wm_set_hotkey", {{"action", "Maximize"}, {"spec", {{"key", "Enter"}}}}),
              "azione sconosciuta: Maximize");
    EXPECT_EQ(stderr_text(), "");
}

TEST_F(DevhostContractTest, QuitAppEndsTheHostWithStatusZeroAndNoAnswer) {
    enable("clipboard_manager");
    host().request("devhost.press", {{"spec", ctrl_alt_v}});
    ASSERT_EQ(window("clipboard")["visible"], true);
    host().send_line(R"({"id":99,"cmd":"quit_app"})");
    EXPECT_EQ(host().read_line(), std::nullopt) << "no answer, no other line";
    EXPECT_EQ(host().wait_exit(), 0);
    EXPECT_EQ(stderr_text(), "");
}

} // namespace
} // namespace brumeta::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) {
        brumeta::test::devhost_program() = argv[1];
    } else if (const char* env = std::getenv("BRUMETA_DEVHOST")) {
        brumeta::test::devhost_program() = env;
    } else {
        std::fprintf(stderr, "usage: devhost_contract_test PATH_TO_BRUMETA_DEVHOST\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN); // a devhost that died shows as a failed write, not a dead test
    return RUN_ALL_TESTS();
}
