#include "remote/requests.hpp"

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "hotkeys/hotkey_spec.hpp"
#include "platform/fake/controls.hpp"
#include "remote/command_line.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
namespace fa = platform::fake::accessibility;
using platform::Rect;
using platform::remote::Kind;
using platform::remote::Request;

bool visible(const std::string& label) {
    return fake::shell::windows()[label].visible;
}

class RemoteTest : public test::AppTest {};

TEST_F(RemoteTest, ArgumentsGiveAStartARequestOrAUsageLine) {
    using Args = std::vector<std::string>;
    EXPECT_TRUE(std::holds_alternative<remote::Start>(remote::parse_arguments(Args{})));
    struct Case {
        Args args;
        Kind kind;
        const char* name;
    };
    for (const Case& c : {Case{{"--toggle", "clipboard"}, Kind::toggle, "clipboard"},
                          Case{{"--toggle=settings"}, Kind::toggle, "settings"},
                          Case{{"--action", "left_half"}, Kind::action, "left_half"}}) {
        const auto parsed = remote::parse_arguments(c.args);
        const auto* request = std::get_if<Request>(&parsed);
        ASSERT_NE(request, nullptr) << c.args[0];
        EXPECT_EQ(request->kind, c.kind);
        EXPECT_EQ(request->name, c.name);
    }
    for (const Args& wrong : {Args{"--toggle"}, Args{"--toggle="}, Args{"--help"}, Args{"clipboard"},
                              Args{"--toggle", "clipboard", "--action", "maximize"}}) {
        EXPECT_TRUE(std::holds_alternative<remote::UsageError>(remote::parse_arguments(wrong))) << wrong[0];
    }
}

TEST_F(RemoteTest, ToggleShowsAndHidesAPanelOfAnEnabledModuleAndTheSettingsWindow) {
    ASSERT_TRUE(fake::remote::serving());
    enable("clipboard_manager");
    ASSERT_TRUE(platform::remote::send({Kind::toggle, "clipboard"}));
    EXPECT_TRUE(visible("clipboard"));
    EXPECT_TRUE(fake::shell::windows()["clipboard"].focused);
    ASSERT_TRUE(platform::remote::send({Kind::toggle, "clipboard"}));
    EXPECT_FALSE(visible("clipboard"));

    ASSERT_TRUE(platform::remote::send({Kind::toggle, "settings"}));
    EXPECT_TRUE(visible("settings"));
    ASSERT_TRUE(platform::remote::send({Kind::toggle, "settings"}));
    EXPECT_FALSE(visible("settings"));
}

TEST_F(RemoteTest, UnknownNamesAndModulesThatAreOffAreRefusedWithOneLine) {
    const struct {
        Request request;
        const char* starts;
    } cases[] = {
        {{Kind::toggle, "Clipboard"},
         "finestra sconosciuta: Clipboard (finestre: settings, launcher, clipboard"},
        {{Kind::toggle, "window_manager"}, "finestra sconosciuta: window_manager"},
        {{Kind::action, "Maximize"}, "azione sconosciuta: Maximize (azioni: left_half, right_half"},
        {{Kind::toggle, "clipboard"}, "il modulo Clipboard Manager è disattivato"},
        {{Kind::action, "maximize"}, "il modulo Window Manager è disattivato"},
    };
    for (const auto& c : cases) {
        const auto sent = platform::remote::send(c.request);
        ASSERT_FALSE(sent) << c.request.name;
        EXPECT_TRUE(sent.error().starts_with(c.starts)) << sent.error();
        EXPECT_EQ(sent.error().find('\n'), std::string::npos);
    }
    for (const auto& [label, state] : fake::shell::windows()) {
        EXPECT_FALSE(state.visible) << label;
    }
}

TEST_F(RemoteTest, AnActionRunsOnTheFocusedWindowBeforeTheReply) {
    fa::set_trusted(true);
    fa::set_desktop({.apps = {{.pid = 10, .app_id = "Editor", .windows = {{"A", Rect{0, 0, 400, 300}}}}},
                     .focused = fa::WindowIndex{.app = 0, .window = 0}});
    fa::set_work_area(Rect{0, 30, 1000, 600});
    enable("window_manager");
    ASSERT_TRUE(platform::remote::send({Kind::action, "right_half"}));
    EXPECT_EQ(*fa::desktop().apps[0].windows[0].frame, (Rect{500, 30, 500, 600}));
}

TEST_F(RemoteTest, AnActionThatMovedNothingFailsWithOneLineAndStatusOne) {
    fa::set_trusted(true);
    enable("window_manager");
    auto desktop =
        fa::Desktop{.apps = {{.pid = 10, .app_id = "Editor", .windows = {{"A", Rect{0, 0, 400, 300}}}}},
                    .focused = std::nullopt};
    fa::set_desktop(desktop);
    const struct {
        Request request;
        const char* error;
    } cases[] = {
        {{Kind::action, "left_half"}, "left_half: nessuna finestra attiva da spostare"},
        {{Kind::action, "cycle_same_app"}, "cycle_same_app: nessuna finestra attiva da spostare"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::remote::send(c.request), std::unexpected(std::string(c.error)));
    }
    desktop.focused = fa::WindowIndex{.app = 0, .window = 0};
    fa::set_desktop(desktop);
    EXPECT_EQ(platform::remote::send({Kind::action, "cycle_same_app"}),
              std::unexpected(std::string("cycle_same_app: l'applicazione attiva non ha altre finestre")));
    fa::refuse_moves(true);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(remote::send_from_command_line({Kind::action, "maximize"}), remote::exit_refused);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[brumeta] maximize: il desktop non ha spostato la finestra\n");
    fa::refuse_moves(false);
    EXPECT_TRUE(platform::remote::send({Kind::action, "maximize"}));
}

TEST_F(RemoteTest, WindowActionsRunOneAtATimeAndAFullQueueIsRefused) {
    fa::set_trusted(true);
    fa::set_desktop({.apps = {{.pid = 10, .app_id = "Editor", .windows = {{"A", Rect{0, 0, 400, 300}}}}},
                     .focused = fa::WindowIndex{.app = 0, .window = 0}});
    enable("window_manager");
    // The first action holds the worker inside the desktop's listing until released.
    std::mutex mutex;
    std::condition_variable changed;
    int listings = 0;
    bool released = false;
    fa::on_windows_listed([&] {
        std::unique_lock lock(mutex);
        ++listings;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    });
    std::vector<std::expected<void, std::string>> replies;
    const auto reply = [&](std::expected<void, std::string> r) {
        std::scoped_lock lock(mutex);
        replies.push_back(std::move(r));
        changed.notify_all();
    };
    remote::carry_out({Kind::action, "left_half"}, reply);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return listings == 1; }));
    }
    for (int i = 0; i < 5; ++i) {
        remote::carry_out({Kind::action, "right_half"}, reply);
    }
    {
        std::unique_lock lock(mutex);
        ASSERT_EQ(replies.size(), 1U) << "four wait, the fifth is refused at once";
        EXPECT_EQ(replies[0], std::unexpected(std::string(
                                  "troppe azioni in attesa: right_half non eseguita, riprova tra poco")));
        EXPECT_EQ(listings, 1) << "one action at a time";
        released = true;
        changed.notify_all();
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return replies.size() == 6; }));
    }
    fa::on_windows_listed(nullptr);
    for (std::size_t i = 1; i < replies.size(); ++i) {
        EXPECT_TRUE(replies[i]) << replies[i].error();
    }
}

TEST_F(RemoteTest, HotkeysAreNamedForTheDesktopByPanelActionOrModule) {
    fa::set_trusted(true);
    enable("clipboard_manager");
    enable("window_manager");
    enable("pomodoro_timer");
    const auto label = [](const char* key) {
        return fake::hotkeys::label_of(*HotkeySpec{true, true, false, false, key}.to_hotkey());
    };
    const struct {
        const char* key;
        const char* id;
        const char* description;
        const char* trigger;
    } cases[] = {
        {"KeyV", "clipboard", "Apri o chiudi Clipboard Manager", "CTRL+ALT+v"},
        {"ArrowLeft", "left_half", "Finestra nella metà sinistra", "CTRL+ALT+Left"},
        {"Backquote", "cycle_same_app", "Finestra successiva della stessa applicazione", "CTRL+ALT+grave"},
        {"KeyP", "pomodoro_timer", "Avvia o ferma il pomodoro", "CTRL+ALT+p"},
    };
    for (const auto& c : cases) {
        const auto got = label(c.key);
        ASSERT_TRUE(got.has_value()) << c.key;
        EXPECT_EQ(got->id, c.id);
        EXPECT_EQ(got->description, c.description);
        EXPECT_EQ(got->preferred_trigger, c.trigger);
    }
}

TEST_F(RemoteTest, ACommandLineWithoutARunningInstanceFailsWithStatusOne) {
    fake::reset(); // nothing serves any more
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(remote::send_from_command_line({Kind::toggle, "launcher"}), remote::exit_refused);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[brumeta] brumeta non è in esecuzione\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(remote::send_from_command_line({Kind::toggle, "nessuna"}), remote::exit_refused);
    EXPECT_TRUE(
        ::testing::internal::GetCapturedStderr().starts_with("[brumeta] finestra sconosciuta: nessuna"));
}

} // namespace
} // namespace brumeta
