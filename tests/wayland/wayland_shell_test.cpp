// The shell as a native Wayland client on a headless desktop (run through wayland-session-run
// on Sway and on KWin): panels are overlay layer surfaces that hide when the focus goes to
// another window, the tray works as on X11, and the seams this session lacks say so.
#include <cstdlib>
#include <string>

#include <gdk/gdkwayland.h>
#include <gtest/gtest.h>
#include <gtk-layer-shell/gtk-layer-shell.h>

#include "db/connection.hpp"
#include "db/data_dir.hpp"
#include "desktop/capabilities.hpp"
#include "platform/accessibility.hpp"
#include "platform/hotkey_facility.hpp"
#include "platform/keyboard.hpp"
#include "platform/linux/glib/main_thread.hpp"
#include "platform/session.hpp"
#include "platform/shell.hpp"
#include "platform/tray.hpp"
#include "process.hpp"
#include "shell_host.hpp"
#include "sni_client.hpp"
#include "x11_test_support.hpp"

namespace brumeta::platform {
namespace {

using x11_test::eventually;

template <typename F>
auto on_main(F f) {
    using R = decltype(f());
    return *linux_desktop::call_on_main<R>([f]() -> std::optional<R> { return f(); });
}

// Our window `label` (its role), main thread.
GtkWindow* window_of(const std::string& label) {
    GtkWindow* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* it = all; it != nullptr; it = it->next) {
        auto* window = GTK_WINDOW(it->data);
        const char* role = gtk_window_get_role(window);
        if (role != nullptr && label == role) {
            found = window;
        }
    }
    g_list_free(all);
    return found;
}

bool on_kde() {
    const char* desktop = std::getenv("BRUMETA_TEST_DESKTOP");
    return desktop != nullptr && std::string(desktop) == "kwin";
}

TEST(WaylandShell, RunsNativelyWithPanelsOnTheOverlayLayer) {
    EXPECT_EQ(std::getenv("DISPLAY"), nullptr);
    EXPECT_EQ(session::display(), session::Display::wayland);
    EXPECT_TRUE(on_main([] { return GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default()) != FALSE; }));
    const auto role = [](const std::string& label) {
        return on_main([label] {
            GtkWindow* w = window_of(label);
            if (w == nullptr || gtk_layer_is_layer_window(w) == FALSE) {
                return std::string("window");
            }
            return std::string(gtk_layer_get_namespace(w)) + " layer " +
                   std::to_string(gtk_layer_get_layer(w)) + " keyboard " +
                   std::to_string(gtk_layer_get_keyboard_mode(w));
        });
    };
    // Overlay layer; the keyboard on demand where the compositor knows it (Sway 1.7), else
    // exclusive (KWin 5.27 offers layer-shell version 3).
    const std::string keyboard = on_kde() ? " keyboard 1" : " keyboard 2";
    EXPECT_EQ(role("launcher"), "brumeta-launcher layer 3" + keyboard);
    EXPECT_EQ(role("clipboard"), "brumeta-clipboard layer 3" + keyboard);
    EXPECT_EQ(role("settings"), "window");
    EXPECT_EQ(role("scratchpad"), "window");
}

TEST(WaylandShell, APanelHidesWhenAnotherWindowTakesTheFocus) {
    x11_test::host().clear();
    ASSERT_TRUE(x11_test::show_and_load("launcher"));
    ASSERT_TRUE(eventually([] {
        return on_main([] { return gtk_window_has_toplevel_focus(window_of("launcher")) != FALSE; });
    })) << "the panel did not get the keyboard";
    // Another application's window opens and takes the focus.
    test_process::Process other({.argv = {"/usr/bin/python3", "-c",
                                          "import gi; gi.require_version('Gtk', '3.0')\n"
                                          "from gi.repository import Gtk\n"
                                          "w = Gtk.Window(title='altro'); w.add(Gtk.Entry()); w.show_all()\n"
                                          "Gtk.main()\n"},
                                 .env = {"GDK_BACKEND=wayland"}});
    EXPECT_TRUE(eventually([] {
        // Sway leaves the keyboard with the panel until the person picks another window.
        if (!on_kde()) {
            test_process::output_of({"swaymsg", "[title=\"^altro$\"] focus"});
        }
        for (const auto& e : x11_test::host().window_events()) {
            if (e.label == "launcher" && e.event == shell::WindowEvent::focus_lost) {
                return true;
            }
        }
        return false;
    })) << "the panel kept the focus";
    EXPECT_TRUE(eventually([] { return shell::is_visible("launcher") == false; }));
}

TEST(WaylandShell, SeamsThisSessionLacksSayWhyAndNothingBreaks) {
    // KDE's portal binds shortcuts; Sway offers no way to, and says so.
    const auto manager = hotkey_facility::create_manager();
    if (on_kde()) {
        EXPECT_TRUE(manager.has_value()) << manager.error();
    } else {
        ASSERT_FALSE(manager.has_value());
        EXPECT_NE(manager.error().find("Wayland"), std::string::npos) << manager.error();
    }
    EXPECT_FALSE(keyboard::run_key_stream([](keyboard::Typed) {}));
    keyboard::post_key(9, {.command = true});
    // Other applications' windows are moved through Sway's IPC or KWin's scripting.
    EXPECT_TRUE(accessibility::is_trusted());
    const auto bounds = accessibility::main_display_bounds();
    EXPECT_EQ(bounds.width, 1280);
    EXPECT_EQ(bounds.height, 800);
}

TEST(WaylandShell, TrayItemCarriesItsTextInTheTitleOnKdeOnly) {
    x11_test::Child watcher({BRUMETA_FAKE_SNI_WATCHER}, "ready");
    ASSERT_TRUE(watcher.ready());
    const Menu menu = {{"quit", "Esci", true, std::nullopt, false}};
    ASSERT_TRUE(on_main([&] { return tray::create("brumeta-tray", menu, [](const std::string&) {}); }));
    x11_test::SniClient sni;
    std::string item;
    ASSERT_TRUE(eventually([&] {
        // The item of ours: on KDE the remote-input session of the test above has its own.
        for (const auto& found : sni.items()) {
            if (sni.property(found, "Title") == "brumeta") {
                item = found;
            }
        }
        return !item.empty();
    })) << "the icon never registered with the watcher";
    tray::set_title("brumeta-tray", "\U0001F345 24:59");
    EXPECT_TRUE(eventually([&] { return sni.property(item, "XAyatanaLabel") == "\U0001F345 24:59"; }));
    const std::string titled = on_kde() ? "brumeta \u2014 \U0001F345 24:59" : "brumeta";
    EXPECT_TRUE(eventually([&] { return sni.property(item, "Title") == titled; }))
        << *sni.property(item, "Title");
    tray::set_title("brumeta-tray", std::nullopt);
    EXPECT_TRUE(eventually([&] { return sni.property(item, "Title") == "brumeta"; }));
}

// The rows of the settings section "Desktop" as the backends this compositor gave find them,
// once a hotkey was asked for and a key posted (what the app does on its first use of each).
TEST(WaylandShell, TheDesktopSectionTellsWhatThisCompositorOffers) {
    const auto status_of = [](const std::string& id) {
        for (const auto& row : desktop::current_capabilities()) {
            if (row.id == id) {
                return row.status;
            }
        }
        ADD_FAILURE() << "no row " << id;
        return desktop::Status::not_possible;
    };
    using enum desktop::Status;
    // The rows read which modules are on (none here) from the settings store.
    const auto data = db::app_data_dir();
    ASSERT_TRUE(data && db::create_data_dir(*data));
    ASSERT_TRUE(db::open_and_install(*data / db::database_file_name));
    if (auto manager = hotkey_facility::create_manager()) {
        const Hotkey hotkey{mod_ctrl | mod_alt, HotkeyKey::KeyV};
        ASSERT_TRUE(hotkey_facility::register_hotkey(
            **manager, hotkey, {"clipboard", "Apri o chiudi Clipboard Manager", "CTRL+ALT+v"}));
    }
    keyboard::post_key(9, {});
    // KDE: its portal binds the shortcuts and posts keys; Sway: a virtual keyboard, and lines
    // to paste into its configuration for the keys.
    EXPECT_TRUE(eventually([&] { return status_of("hotkeys") == (on_kde() ? works : needs_action); }));
    EXPECT_TRUE(eventually([&] { return status_of("paste") == works; }));
    EXPECT_EQ(status_of("panels"), works);
    EXPECT_EQ(status_of("clipboard_history"), works);
    EXPECT_EQ(status_of("snippet_expansion"), not_possible);
}

} // namespace
} // namespace brumeta::platform
