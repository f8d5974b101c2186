// Key grabs on a real X server (Xvfb), pressed with xdotool as a user would.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/hotkey_facility.hpp"
#include "x11_test_support.hpp"

namespace brumeta::platform {
namespace {

using namespace std::chrono_literals;
using hotkey_facility::Event;

// Collects the facility's events on a thread of its own, so tests can wait with a timeout.
class Events {
  public:
    Events() {
        std::thread([this] {
            while (auto e = hotkey_facility::next_event()) {
                std::scoped_lock lock(mutex_);
                events_.push_back(*e);
                arrived_.notify_all();
            }
        }).detach();
    }
    std::optional<Event> next(std::chrono::milliseconds timeout = 3s) {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, timeout, [this] { return !events_.empty(); })) {
            return std::nullopt;
        }
        Event e = events_.front();
        events_.pop_front();
        return e;
    }
    void clear() {
        std::scoped_lock lock(mutex_);
        events_.clear();
    }

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Event> events_;
};

class Hotkeys : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // xdotool's first use in a session may change the key mapping, which makes the manager
        // grab everything again; a press in the middle of that is lost. Let it happen first.
        x11_test::press_keys("shift");
        auto created = hotkey_facility::create_manager();
        ASSERT_TRUE(created.has_value()) << created.error();
        manager = new std::shared_ptr<hotkey_facility::Manager>(*created);
        events = new Events;
    }
    void SetUp() override { events->clear(); }

    // Presses `combo` and expects exactly one press and one release of `hotkey`.
    static void expect_press(const Hotkey& hotkey, const std::string& combo) {
        x11_test::press_keys(combo);
        auto down = events->next();
        ASSERT_TRUE(down.has_value()) << combo << " not delivered";
        EXPECT_EQ(down->id, hotkey.id()) << combo;
        EXPECT_TRUE(down->pressed) << combo;
        auto up = events->next();
        ASSERT_TRUE(up.has_value()) << combo << " release not delivered";
        EXPECT_EQ(up->id, hotkey.id()) << combo;
        EXPECT_FALSE(up->pressed) << combo;
    }

    static inline std::shared_ptr<hotkey_facility::Manager>* manager = nullptr;
    static inline Events* events = nullptr;
};

struct KeyCase {
    Hotkey hotkey;
    const char* xdotool;
};

TEST_F(Hotkeys, EveryKeyAndModifierReachesTheChannelWithItsId) {
    const KeyCase cases[] = {
        {{mod_ctrl | mod_alt, HotkeyKey::KeyC}, "ctrl+alt+c"},
        {{mod_ctrl | mod_alt, HotkeyKey::KeyD}, "ctrl+alt+d"},
        {{mod_ctrl | mod_alt, HotkeyKey::KeyE}, "ctrl+alt+e"},
        {{mod_ctrl | mod_alt, HotkeyKey::KeyF}, "ctrl+alt+f"},
        {{mod_ctrl | mod_alt, HotkeyKey::KeyG}, "ctrl+alt+g"},
        {{mod_ctrl | mod_alt, HotkeyKey::KeyH}, "ctrl+alt+h"},
        {{mod_ctrl | mod_alt, HotkeyKey::KeyI}, "ctrl+alt+i"},
        {{mod_ctrl | mod_alt, HotkeyKey::KeyJ}, "ctrl+alt+j"},
        {{mod_ctrl | mod_alt, HotkeyKey::KeyK}, "ctrl+alt+k"},
        {{mod_ctrl | mod_alt, HotkeyKey::KeyN}, "ctrl+alt+n"},
        {{mod_ctrl | mod_alt, HotkeyKey::KeyP}, "ctrl+alt+p"},
        {{mod_ctrl | mod_alt, HotkeyKey::KeyS}, "ctrl+alt+s"},
        {{mod_ctrl | mod_alt, HotkeyKey::KeyT}, "ctrl+alt+t"},
        {{mod_ctrl | mod_alt, HotkeyKey::KeyU}, "ctrl+alt+u"},
        {{mod_ctrl | mod_alt, HotkeyKey::KeyV}, "ctrl+alt+v"},
        {{mod_ctrl | mod_alt | mod_shift, HotkeyKey::ArrowUp}, "ctrl+alt+shift+Up"},
        {{mod_ctrl | mod_alt, HotkeyKey::ArrowDown}, "ctrl+alt+Down"},
        {{mod_meta | mod_alt, HotkeyKey::ArrowLeft}, "super+alt+Left"},
        {{mod_ctrl | mod_meta, HotkeyKey::ArrowRight}, "ctrl+super+Right"},
        {{mod_meta, HotkeyKey::Space}, "super+space"},
        {{mod_alt, HotkeyKey::Space}, "alt+space"},
        {{mod_ctrl | mod_shift, HotkeyKey::Enter}, "ctrl+shift+Return"},
        {{mod_ctrl | mod_alt, HotkeyKey::Backquote}, "ctrl+alt+grave"},
    };
    for (const auto& c : cases) {
        auto registered = hotkey_facility::register_hotkey(**manager, c.hotkey);
        ASSERT_TRUE(registered.has_value()) << c.xdotool << ": " << registered.error();
    }
    for (const auto& c : cases) {
        expect_press(c.hotkey, c.xdotool);
    }
    // A held modifier set that was not registered (ctrl+alt+shift+v) fires nothing, so the
    // next event is the one of the following press.
    x11_test::press_keys("ctrl+alt+shift+v");
    expect_press(cases[0].hotkey, cases[0].xdotool);
    for (const auto& c : cases) {
        hotkey_facility::unregister_hotkey(**manager, c.hotkey);
    }
}

TEST_F(Hotkeys, FireWithNumLockOrCapsLockOn) {
    const Hotkey hotkey{mod_ctrl | mod_shift, HotkeyKey::KeyV};
    ASSERT_TRUE(hotkey_facility::register_hotkey(**manager, hotkey).has_value());
    for (const char* lock : {"Num_Lock", "Caps_Lock"}) {
        x11_test::press_keys(lock); // on
        expect_press(hotkey, "ctrl+shift+v");
        x11_test::press_keys(lock); // off again
    }
    hotkey_facility::unregister_hotkey(**manager, hotkey);
}

TEST_F(Hotkeys, UnregisteredCombinationNoLongerFires) {
    const Hotkey gone{mod_ctrl | mod_alt, HotkeyKey::KeyT};
    const Hotkey kept{mod_ctrl | mod_alt, HotkeyKey::KeyU};
    ASSERT_TRUE(hotkey_facility::register_hotkey(**manager, gone).has_value());
    ASSERT_TRUE(hotkey_facility::register_hotkey(**manager, kept).has_value());
    hotkey_facility::unregister_hotkey(**manager, gone);
    x11_test::press_keys("ctrl+alt+t");
    expect_press(kept, "ctrl+alt+u");
    // Registering it again works: the earlier grab was really released.
    ASSERT_TRUE(hotkey_facility::register_hotkey(**manager, gone).has_value());
    expect_press(gone, "ctrl+alt+t");
    hotkey_facility::unregister_hotkey(**manager, gone);
    hotkey_facility::unregister_hotkey(**manager, kept);
}

TEST_F(Hotkeys, SecondRegistrationInThisProcessIsRefused) {
    const Hotkey hotkey{mod_ctrl | mod_alt, HotkeyKey::KeyP};
    ASSERT_TRUE(hotkey_facility::register_hotkey(**manager, hotkey).has_value());
    auto again = hotkey_facility::register_hotkey(**manager, Hotkey{mod_alt | mod_ctrl, HotkeyKey::KeyP});
    ASSERT_FALSE(again.has_value());
    EXPECT_NE(again.error().find("già in uso"), std::string::npos) << again.error();
    // The refusal did not disturb the first registration.
    expect_press(hotkey, "ctrl+alt+p");
    hotkey_facility::unregister_hotkey(**manager, hotkey);
}

TEST_F(Hotkeys, CombinationGrabbedByAnotherClientIsRefusedAndStaysTheirs) {
    // Another X client: a connection of its own holding ctrl+alt+k with every lock variant.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    const xcb_keycode_t k = 45; // "k" on the server's us/evdev map
    const std::uint16_t mods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    for (int lock : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2}) {
        xcb_grab_key(other, 1, root, static_cast<std::uint16_t>(mods | lock), k, XCB_GRAB_MODE_ASYNC,
                     XCB_GRAB_MODE_ASYNC);
    }
    free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr)); // round trip

    const Hotkey taken{mod_ctrl | mod_alt, HotkeyKey::KeyK};
    auto refused = hotkey_facility::register_hotkey(**manager, taken);
    ASSERT_FALSE(refused.has_value());
    EXPECT_NE(refused.error().find("in uso da un'altra applicazione"), std::string::npos) << refused.error();

    // The press still goes to the other client, not to us.
    const Hotkey ours{mod_ctrl | mod_alt, HotkeyKey::KeyJ};
    ASSERT_TRUE(hotkey_facility::register_hotkey(**manager, ours).has_value());
    x11_test::press_keys("ctrl+alt+k");
    expect_press(ours, "ctrl+alt+j");

    // Once the other client lets go, the combination can be ours.
    xcb_disconnect(other);
    ASSERT_TRUE(x11_test::eventually([&] {
        if (!hotkey_facility::register_hotkey(**manager, taken).has_value()) {
            return false;
        }
        return true;
    }));
    expect_press(taken, "ctrl+alt+k");
    hotkey_facility::unregister_hotkey(**manager, taken);
    hotkey_facility::unregister_hotkey(**manager, ours);
}

TEST_F(Hotkeys, HoldingAComboIsOnePressAndOneRelease) {
    const Hotkey hotkey{mod_ctrl | mod_alt, HotkeyKey::KeyE};
    ASSERT_TRUE(hotkey_facility::register_hotkey(**manager, hotkey).has_value());
    ASSERT_EQ(x11_test::run({"xset", "r", "rate", "200", "30"}), 0);
    x11_test::run({"xdotool", "keydown", "ctrl+alt+e"});
    std::this_thread::sleep_for(800ms); // long enough for several repeats
    x11_test::run({"xdotool", "keyup", "e"});
    x11_test::run({"xdotool", "keyup", "ctrl+alt"});
    auto down = events->next();
    ASSERT_TRUE(down.has_value());
    EXPECT_TRUE(down->pressed);
    auto up = events->next();
    ASSERT_TRUE(up.has_value());
    EXPECT_FALSE(up->pressed);
    EXPECT_FALSE(events->next(500ms).has_value()) << "a repeat came through as another press";
    hotkey_facility::unregister_hotkey(**manager, hotkey);
}

} // namespace
} // namespace brumeta::platform
