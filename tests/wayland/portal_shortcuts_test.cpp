// Global hotkeys through the GlobalShortcuts portal of a private headless KWin: the portal binds
// brumeta's shortcuts under their ids (kglobalaccel lists them), reports the key each got, and an
// invocation through kglobalaccel arrives as the registered hotkey's event.
#include <cstdlib>
#include <future>
#include <thread>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "headless_compositor.hpp"
#include "main_loop_wait.hpp"
#include "platform/linux/glib/main_thread.hpp"
#include "platform/linux/portals/portal_global_shortcuts.hpp"

namespace brumeta::test_wayland {
namespace {

namespace shortcuts = platform::linux_desktop::portal_shortcuts;
using platform::Hotkey;
using platform::HotkeyKey;
using namespace std::chrono_literals;

TEST(PortalShortcuts, KwinBindsThemUnderTheirIdsAndAnInvocationArrivesAsTheHotkey) {
    HeadlessKwin kwin;
    ASSERT_TRUE(kwin.ready()) << kwin.error();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", kwin.bus_address().c_str(), 1);
    platform::linux_desktop::mark_main_thread();
    platform::linux_desktop::set_main_loop_alive(true);

    ASSERT_TRUE(shortcuts::offered());
    ASSERT_TRUE(shortcuts::open());
    const Hotkey clipboard{platform::mod_ctrl | platform::mod_alt, HotkeyKey::KeyV};
    const Hotkey left{platform::mod_ctrl | platform::mod_alt, HotkeyKey::ArrowLeft};
    ASSERT_TRUE(shortcuts::register_hotkey(clipboard,
                                           {"clipboard", "Apri o chiudi Clipboard Manager", "CTRL+ALT+v"}));
    ASSERT_TRUE(
        shortcuts::register_hotkey(left, {"left_half", "Finestra nella metà sinistra", "CTRL+ALT+Left"}));
    EXPECT_FALSE(shortcuts::register_hotkey(clipboard, {"shelf", "Apri o chiudi Shelf", "CTRL+ALT+v"}))
        << "a combination held already is refused";

    const auto names = [&] {
        return kwin.dbus_send({"--dest=org.kde.kglobalaccel", "/component/brumeta",
                               "org.kde.kglobalaccel.Component.shortcutNames"});
    };
    EXPECT_TRUE(pumped_until([&] {
        const auto listed = names();
        return listed.find("\"clipboard\"") != std::string::npos &&
               listed.find("\"left_half\"") != std::string::npos;
    })) << names()
        << "\n"
        << kwin.dbus_send(
               {"--dest=org.kde.kglobalaccel", "/kglobalaccel", "org.kde.KGlobalAccel.allComponents"});
    EXPECT_TRUE(pumped_until([&] { return shortcuts::trigger_of("clipboard").has_value(); }))
        << "the portal reported no key for the shortcut";

    std::promise<std::optional<platform::hotkey_facility::Event>> delivered;
    auto event = delivered.get_future();
    std::thread listener([&] { delivered.set_value(shortcuts::next_event()); });
    kwin.dbus_send({"--dest=org.kde.kglobalaccel", "/component/brumeta",
                    "org.kde.kglobalaccel.Component.invokeShortcut", "string:clipboard"});
    EXPECT_TRUE(pumped_until([&] { return event.wait_for(0s) == std::future_status::ready; }, 30s));
    shortcuts::close_events();
    listener.join();
    const auto got = event.get();
    ASSERT_TRUE(got.has_value()) << "no activation arrived";
    EXPECT_EQ(got->id, clipboard.id());
    EXPECT_TRUE(got->pressed);
}

} // namespace
} // namespace brumeta::test_wayland
