// The modules' background threads at work together: the clipboard poller capturing copies, the
// key stream expanding snippets, the pomodoro ticker completing one-second sessions and the
// hotkey listener toggling panels, while another thread dispatches commands that read and write
// the same state. Built under ThreadSanitizer as well.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "eventually.hpp"
#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using namespace std::chrono_literals;
using test::Json;

// ";sig" as the key stream reports it.
const std::vector<platform::keyboard::Typed> typed_sig = platform::fake::keyboard::characters(";sig");

class BackgroundThreads : public test::AppTest {
  protected:
};

TEST_F(BackgroundThreads, CommandsRunWhileThePollerTheKeyStreamTheTickerAndTheListenerWork) {
    for (const char* module :
         {"clipboard_manager", "snippet_manager", "pomodoro_timer", "shelf", "quick_task_capture"}) {
        enable(module);
    }
    call("snippets_create", {{"input", {{"trigger", ";sig"}, {"content", "Cordiali saluti"}}}});
    call("pomodoro_set_settings", {{"focusMinutes", 0}, {"breakMinutes", 0}});
    auto hotkeys = fake::hotkeys::registered();
    // All but the snippet manager's, which pauses expansion (pressed an odd number of times it
    // would leave the key stream nothing to expand, and the check below nothing to see), and
    // the shelf's, which comes and goes as the commands switch the shelf on and off.
    std::erase_if(hotkeys, [](const platform::Hotkey& h) {
        return h.key == platform::HotkeyKey::KeyN || h.key == platform::HotkeyKey::KeyS;
    });
    ASSERT_FALSE(hotkeys.empty());

    constexpr int rounds = 30;
    std::atomic<int> failures{0};
    std::atomic<bool> workers_done{false};

    std::thread copier([&] {
        for (int i = 0; i < rounds; ++i) {
            fake::pasteboard::copy(
                {.types = {"UTF8_STRING"}, .text = "copia " + std::to_string(i), .png = {}});
            std::this_thread::sleep_for(20ms);
        }
    });
    std::thread typist([&] {
        for (int i = 0; i < rounds; ++i) {
            if (auto typed = fake::keyboard::type(typed_sig); !typed) {
                ++failures;
                ADD_FAILURE() << "typing: " << typed.error();
            }
        }
    });
    // A press can find its combination between an unregistration and the registration that
    // follows (the commands switch modules, which registers their hotkeys again): such a press
    // does nothing and says so. Most must reach their handler.
    std::atomic<int> presses_handled{0};
    std::thread presser([&] {
        for (int i = 0; i < rounds; ++i) {
            if (fake::hotkeys::press(hotkeys[static_cast<std::size_t>(i) % hotkeys.size()])) {
                ++presses_handled;
            }
        }
    });
    // Commands from a thread of their own, as the views send them, until the others are done.
    std::atomic<int> commands{0};
    std::thread commander([&] {
        auto run = [&](const std::string& name, const Json& args) {
            auto result = fake::shell::invoke(name, args);
            if (!result || !*result) {
                ++failures;
                ADD_FAILURE() << name << ": " << (result ? result->error() : "no such command");
            }
            ++commands;
        };
        for (int i = 0; !workers_done || i < rounds; ++i) {
            const std::string tag = std::to_string(i);
            run("clipboard_list", {{"query", Json::object()}});
            run("snippets_list", Json::object());
            run("shelf_add_text", {{"text", "scaffale " + tag}});
            run("quick_task_capture", {{"title", "compito " + tag}});
            run("pomodoro_start", {{"kindStr", i % 2 == 0 ? "focus" : "break"}});
            run("pomodoro_status", Json::object());
            run("pomodoro_stats", Json::object());
            run("set_module_enabled", {{"moduleId", "shelf"}, {"enabled", i % 2 == 0}});
            run("launcher_hide", Json::object());
        }
    });
    copier.join();
    typist.join();
    presser.join();
    workers_done = true;
    commander.join();

    EXPECT_EQ(failures, 0);
    EXPECT_GT(presses_handled, rounds / 2);
    // Facts each thread leaves behind: the poller still captures (the pastes of the expansions
    // replace the copies, so a copy made now is looked for), expansions posted, sessions ended.
    fake::pasteboard::copy({.types = {"UTF8_STRING"}, .text = "fine", .png = {}});
    EXPECT_TRUE(test_common::eventually(
        [&] {
            const auto items = call("clipboard_list", {{"query", Json::object()}});
            return !items.empty() && items.front().value("content", "") == "fine";
        },
        10s))
        << "the poller stopped capturing";
    EXPECT_FALSE(fake::keyboard::posted().empty());
    call("pomodoro_start", {{"kindStr", "focus"}});
    EXPECT_TRUE(test_common::eventually([&] { return call("pomodoro_stats").value("today", 0) > 0; }, 10s))
        << "no session completed";
    EXPECT_GT(commands, 0);
}

} // namespace
} // namespace brumeta
