#include "hotkeys/hotkey_manager.hpp"

#include <atomic>
#include <future>
#include <latch>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "hotkeys/hotkey_spec.hpp"
#include "platform/fake/controls.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using platform::Hotkey;

const Hotkey ctrl_alt_s = *HotkeySpec{true, true, false, false, "KeyS"}.to_hotkey();
const Hotkey ctrl_alt_v = *HotkeySpec{true, true, false, false, "KeyV"}.to_hotkey();
const Hotkey cmd_space = *HotkeySpec{false, false, false, true, "Space"}.to_hotkey();

class HotkeyManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hotkey_manager::reset_for_tests();
        fake::reset();
    }
    void TearDown() override {
        hotkey_manager::reset_for_tests();
        fake::reset();
    }

    static std::vector<std::string> modules_registered() {
        std::vector<std::string> out;
        for (const auto& r : hotkey_manager::registrations()) {
            out.push_back(r.module + ":" + spec_of(r.hotkey).accelerator_string());
        }
        return out;
    }
};

using Strings = std::vector<std::string>;

TEST_F(HotkeyManagerTest, AManagerThatCannotBeCreatedFailsTheRegistrationAndIsTriedAgainNextTime) {
    fake::hotkeys::fail_manager_creation(true);
    auto first = hotkey_manager::register_hotkey("shelf", ctrl_alt_s, [] {});
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error(), "impossibile creare il gestore delle hotkey");
    EXPECT_TRUE(modules_registered().empty());
    hotkey_manager::unregister_module("shelf"); // nothing to drop, must not crash

    fake::hotkeys::fail_manager_creation(false);
    EXPECT_TRUE(hotkey_manager::register_hotkey("shelf", ctrl_alt_s, [] {}));
    EXPECT_TRUE(hotkey_manager::register_hotkey("clipboard_manager", ctrl_alt_v, [] {}));
    EXPECT_EQ(fake::hotkeys::managers_created(), 1) << "the manager is kept once made";
}

TEST_F(HotkeyManagerTest, ASecondRegistrationOfTheSameCombinationIsRefusedAndTheHolderKeepsIt) {
    hotkey_manager::ensure_listener();
    std::atomic<int> shelf_calls = 0;
    auto id = hotkey_manager::register_hotkey("shelf", ctrl_alt_s, [&] { ++shelf_calls; });
    ASSERT_TRUE(id) << id.error();
    EXPECT_EQ(*id, ctrl_alt_s.id());

    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> watch = sentinel;
    auto refused =
        hotkey_manager::register_hotkey("clipboard_manager", ctrl_alt_s, [s = std::move(sentinel)] { ++*s; });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "già in uso da un'altra scorciatoia di brumeta");
    EXPECT_TRUE(watch.expired()) << "a refused handler is released at once";

    ASSERT_TRUE(fake::hotkeys::press(ctrl_alt_s));
    EXPECT_EQ(shelf_calls, 1);
    EXPECT_EQ(modules_registered(), Strings{"shelf:ctrl+alt+KeyS"});
}

TEST_F(HotkeyManagerTest, ACombinationHeldByAnotherApplicationIsRefused) {
    fake::hotkeys::occupy(cmd_space);
    auto refused = hotkey_manager::register_hotkey("launcher", cmd_space, [] {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "in uso da un'altra applicazione");
    EXPECT_TRUE(modules_registered().empty());
}

TEST_F(HotkeyManagerTest, UnregisteringAModuleWithNothingOrTwiceIsHarmless) {
    hotkey_manager::ensure_listener();
    hotkey_manager::unregister_module("shelf");
    std::atomic<int> clipboard_calls = 0;
    ASSERT_TRUE(hotkey_manager::register_hotkey("shelf", ctrl_alt_s, [] {}));
    ASSERT_TRUE(hotkey_manager::register_hotkey("shelf", cmd_space, [] {}));
    ASSERT_TRUE(hotkey_manager::register_hotkey("clipboard_manager", ctrl_alt_v, [&] { ++clipboard_calls; }));

    hotkey_manager::unregister_module("shelf");
    hotkey_manager::unregister_module("shelf");

    EXPECT_EQ(modules_registered(), Strings{"clipboard_manager:ctrl+alt+KeyV"});
    EXPECT_EQ(fake::hotkeys::registered(), std::vector<Hotkey>{ctrl_alt_v});
    EXPECT_FALSE(fake::hotkeys::press(ctrl_alt_s));
    ASSERT_TRUE(fake::hotkeys::press(ctrl_alt_v));
    EXPECT_EQ(clipboard_calls, 1);
    // The freed combinations can be taken again, by anyone.
    EXPECT_TRUE(hotkey_manager::register_hotkey("launcher", ctrl_alt_s, [] {}));
}

TEST_F(HotkeyManagerTest, ReRegisteringLeavesOneEntryAndAPressCallsTheHandlerOnce) {
    hotkey_manager::ensure_listener();
    std::atomic<int> calls = 0;
    for (int round = 0; round < 3; ++round) {
        hotkey_manager::unregister_module("shelf");
        ASSERT_TRUE(hotkey_manager::register_hotkey("shelf", ctrl_alt_s, [&] { ++calls; }));
    }
    EXPECT_EQ(modules_registered(), Strings{"shelf:ctrl+alt+KeyS"});
    ASSERT_TRUE(fake::hotkeys::press(ctrl_alt_s));
    EXPECT_EQ(calls, 1);
}

TEST_F(HotkeyManagerTest, AHandlerThatFailsOnEveryPressIsReportedEachTimeAndTheListenerGoesOn) {
    hotkey_manager::ensure_listener();
    std::atomic<int> clipboard_calls = 0;
    ASSERT_TRUE(
        hotkey_manager::register_hotkey("shelf", ctrl_alt_s, [] { throw std::runtime_error("boom"); }));
    ASSERT_TRUE(hotkey_manager::register_hotkey("launcher", cmd_space, [] { throw 42; }));
    ASSERT_TRUE(hotkey_manager::register_hotkey("clipboard_manager", ctrl_alt_v, [&] { ++clipboard_calls; }));

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(fake::hotkeys::press(ctrl_alt_s));
    ASSERT_TRUE(fake::hotkeys::press(ctrl_alt_s));
    ASSERT_TRUE(fake::hotkeys::press(cmd_space));
    ASSERT_TRUE(fake::hotkeys::press(ctrl_alt_v));
    ASSERT_TRUE(fake::hotkeys::press(ctrl_alt_s));
    const std::string err = ::testing::internal::GetCapturedStderr();

    const std::string shelf_line = "[brumeta] la hotkey del modulo 'shelf' ha causato un panic, ignorato\n";
    EXPECT_EQ(err, shelf_line + shelf_line +
                       "[brumeta] la hotkey del modulo 'launcher' ha causato un panic, ignorato\n" +
                       shelf_line);
    EXPECT_EQ(clipboard_calls, 1);
    EXPECT_EQ(modules_registered(),
              (Strings{"shelf:ctrl+alt+KeyS", "clipboard_manager:ctrl+alt+KeyV", "launcher:cmd+Space"}))
        << "failing handlers stay registered";
}

TEST_F(HotkeyManagerTest, ReleasesAndPressesOfUnknownIdsCallNothing) {
    hotkey_manager::ensure_listener();
    std::atomic<int> shelf_calls = 0;
    std::atomic<int> clipboard_calls = 0;
    ASSERT_TRUE(hotkey_manager::register_hotkey("shelf", ctrl_alt_s, [&] { ++shelf_calls; }));
    ASSERT_TRUE(hotkey_manager::register_hotkey("clipboard_manager", ctrl_alt_v, [&] { ++clipboard_calls; }));

    fake::hotkeys::send(ctrl_alt_s.id(), false);
    fake::hotkeys::send(ctrl_alt_s.id(), false);
    fake::hotkeys::send(cmd_space.id(), true); // nobody holds it
    // Events are handled in order: once this press is done, the ones above were seen.
    ASSERT_TRUE(fake::hotkeys::press(ctrl_alt_v));

    EXPECT_EQ(shelf_calls, 0);
    EXPECT_EQ(clipboard_calls, 1) << "a press and its release make one call";
}

TEST_F(HotkeyManagerTest, NineConcurrentListenerStartsMakeOneListenerThread) {
    std::latch start(9);
    std::vector<std::thread> modules;
    for (int i = 0; i < 9; ++i) {
        modules.emplace_back([&start] {
            start.arrive_and_wait();
            hotkey_manager::ensure_listener();
        });
    }
    for (auto& t : modules) {
        t.join();
    }

    std::mutex mutex;
    std::set<std::thread::id> handler_threads;
    ASSERT_TRUE(hotkey_manager::register_hotkey("shelf", ctrl_alt_s, [&] {
        std::scoped_lock lock(mutex);
        handler_threads.insert(std::this_thread::get_id());
    }));
    // A second listener would wait on the channel too and take some of these presses.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(fake::hotkeys::press(ctrl_alt_s));
    }
    EXPECT_EQ(fake::hotkeys::consumer_threads(), 1);
    std::scoped_lock lock(mutex);
    EXPECT_EQ(handler_threads.size(), 1U);
    EXPECT_FALSE(handler_threads.contains(std::this_thread::get_id()));
}

TEST_F(HotkeyManagerTest, AHandlerRemovedWhileRunningFinishesAndTheNewRegistrationTakesTheNextPress) {
    hotkey_manager::ensure_listener();
    std::promise<void> entered;
    std::promise<void> release;
    auto released = release.get_future().share();
    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> old_handler_state = sentinel;
    std::atomic<bool> old_finished = false;
    std::atomic<bool> alive_at_end = false;
    ASSERT_TRUE(hotkey_manager::register_hotkey("shelf", ctrl_alt_s, [&, s = std::move(sentinel)] {
        entered.set_value();
        released.wait();
        alive_at_end = !old_handler_state.expired();
        old_finished = true;
    }));

    fake::hotkeys::send(ctrl_alt_s.id(), true);
    entered.get_future().wait();

    // While the old handler runs: drop it and register a new one. Neither side blocks.
    std::atomic<int> new_calls = 0;
    hotkey_manager::unregister_module("shelf");
    ASSERT_TRUE(hotkey_manager::register_hotkey("shelf", ctrl_alt_s, [&] { ++new_calls; }));
    EXPECT_FALSE(old_handler_state.expired()) << "the running call keeps its handler";
    EXPECT_FALSE(old_finished);
    release.set_value();

    ASSERT_TRUE(fake::hotkeys::press(ctrl_alt_s));
    EXPECT_TRUE(old_finished);
    EXPECT_TRUE(alive_at_end);
    EXPECT_TRUE(old_handler_state.expired()) << "destroyed once its last call ended";
    EXPECT_EQ(new_calls, 1);
}

} // namespace
} // namespace brumeta
