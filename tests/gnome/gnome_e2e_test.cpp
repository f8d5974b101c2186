// The real app with its shell extension on headless GNOME Shell 43 (no DISPLAY, no XWayland):
// a copy made in a native GTK window lands in the history, the clipboard panel's grabbed key
// opens it centred and focused, and Return in it pastes the entry into the window.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sqlite3.h>

#include <cstdlib>
#include <thread>

#include "wayland_app_fixture.hpp"

namespace brumeta::wayland_e2e {
namespace {

constexpr const char* uuid = BRUMETA_GNOME_EXTENSION_UUID;

bool in_history(const fs::path& config, const std::string& text) {
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2((config / "com.mirapo.brumeta" / "brumeta.sqlite3").c_str(), &db,
                        SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM clipboard_items WHERE content = ?", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return found;
}

// The focused window as the shell sees it: "<pid> <x>,<y> <width>x<height>", or "none".
std::string focused(const test_wayland::HeadlessGnome& gnome) {
    auto seen =
        gnome
            .eval("(() => { const w = global.display.focus_window; if (!w) return 'none'; const f = "
                  "w.get_frame_rect(); return `${w.get_pid()} ${f.x},${f.y} ${f.width}x${f.height}`; })()")
            .value_or("no answer");
    // Eval gives a string as its JSON text.
    if (seen.size() >= 2 && seen.front() == '"' && seen.back() == '"') {
        seen = seen.substr(1, seen.size() - 2);
    }
    return seen;
}

// Whether a frame "<x>,<y> <width>x<height>" is centred (within a pixel) in the primary
// monitor's work area.
bool centred_in_work_area(const test_wayland::HeadlessGnome& gnome, const std::string& frame) {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    if (std::sscanf(frame.c_str(), "%d,%d %dx%d", &x, &y, &width, &height) != 4) {
        return false;
    }
    const auto area =
        gnome.eval("(() => { const a = global.workspace_manager.get_active_workspace()"
                   ".get_work_area_for_monitor(0); return [a.x, a.y, a.width, a.height].join(' '); })()");
    int ax = 0;
    int ay = 0;
    int aw = 0;
    int ah = 0;
    if (!area || std::sscanf(area->c_str(), "\"%d %d %d %d\"", &ax, &ay, &aw, &ah) != 4) {
        return false;
    }
    return std::abs((x + width / 2) - (ax + aw / 2)) <= 1 && std::abs((y + height / 2) - (ay + ah / 2)) <= 1;
}

// The screen as the shell shows it, read back through its screenshot interface (open to tests in
// its unsafe mode); nullptr when it gave none.
GdkPixbuf* screenshot(const test_wayland::HeadlessGnome& gnome) {
    // In a folder of the shell's user: it writes the file.
    const auto file = gnome.scratch() / "cache" / "screen.png";
    std::filesystem::remove(file);
    const auto said = gnome.dbus_send({"--dest=org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                                       "org.gnome.Shell.Screenshot.Screenshot", "boolean:false",
                                       "boolean:false", "string:" + file.string()});
    GdkPixbuf* picture = gdk_pixbuf_new_from_file(file.c_str(), nullptr);
    if (picture == nullptr) {
        ADD_FAILURE() << "no screenshot: " << said;
    }
    return picture;
}

// One pixel of a screenshot as 0xRRGGBB.
unsigned pixel(GdkPixbuf* picture, int x, int y) {
    const guchar* p = gdk_pixbuf_get_pixels(picture) + (y * gdk_pixbuf_get_rowstride(picture)) +
                      (x * gdk_pixbuf_get_n_channels(picture));
    return (unsigned{p[0]} << 16U) | (unsigned{p[1]} << 8U) | unsigned{p[2]};
}

// Types `text` (lower-case letters and spaces) with the shell's virtual keyboard.
void type(const test_wayland::HeadlessGnome& gnome, const std::string& text) {
    for (const char c : text) {
        ASSERT_TRUE(gnome.press({c == ' ' ? std::string("space") : std::string(1, c)}));
    }
}

TEST(GnomeShellWithExtension, CopiesPanelsAndPasteWork) {
    test_wayland::HeadlessGnome gnome({BRUMETA_GNOME_EXTENSION});
    ASSERT_TRUE(gnome.ready()) << gnome.error();
    ASSERT_TRUE(gnome.set_extension_enabled(uuid, true));
    WaylandApp fixture(gnome);
    ASSERT_NO_FATAL_FAILURE(fixture.setup());
    auto app = fixture.start_with_modules({"clipboard_manager"});
    ASSERT_TRUE(app);
    const auto app_pid = std::to_string(app->pid());

    // A native GTK window with a text field, focused.
    test_process::Process window(
        {.argv = {"/usr/bin/python3", BRUMETA_TEXT_WINDOW, "campo-di-testo", "campo di testo"},
         .env = gnome.client_env(),
         .pipe_stdout = true});
    // A window mapped while another has the focus waits for a person's click: given here.
    std::optional<std::string> ready;
    ASSERT_TRUE(eventually([&] {
        gnome.eval("global.get_window_actors().map(a => a.meta_window).filter(w => w.get_wm_class() === "
                   "'campo-di-testo').forEach(w => Main.activateWindow(w))");
        ready = window.read_line_starting("ready", 1s);
        return ready.has_value();
    })) << focused(gnome)
        << " window " << window.pid() << " app " << app_pid << " pending " << window.pending();
    ASSERT_NO_FATAL_FAILURE(type(gnome, "copiato da gnome"));
    ASSERT_EQ(window.read_line_starting("text: copiato da gnome", 30s), "text: copiato da gnome");

    // Copied there: in the history within two seconds, with no window of brumeta's focused.
    ASSERT_TRUE(gnome.press({"Control_L", "a"}));
    ASSERT_TRUE(gnome.press({"Control_L", "c"}));
    EXPECT_TRUE(eventually([&] { return in_history(fixture.config(), "copiato da gnome"); }, 2s))
        << app->error_output();
    ASSERT_TRUE(eventually([&] { return in_history(fixture.config(), "copiato da gnome"); }));
    ASSERT_TRUE(gnome.press({"BackSpace"}));
    ASSERT_EQ(window.read_line_starting("text: ", 30s), "text: ");

    // The clipboard panel's key, pressed on the desktop: the panel opens centred and focused.
    ASSERT_TRUE(gnome.press({"Control_L", "Alt_L", "v"}));
    std::string panel;
    EXPECT_TRUE(eventually([&] {
        panel = focused(gnome);
        return panel.starts_with(app_pid + " ") &&
               centred_in_work_area(gnome, panel.substr(app_pid.size() + 1));
    })) << panel
        << "\n"
        << app->error_output();
    EXPECT_EQ(window.read_line_starting("unfocused", 30s), "unfocused");

    // Drawn as on the other desktops: the rounded surface at the top of the window, and beside
    // and below it the desktop shows through.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    ASSERT_EQ(std::sscanf(panel.c_str() + app_pid.size() + 1, "%d,%d %dx%d", &x, &y, &width, &height), 4);
    std::string seen;
    EXPECT_TRUE(eventually([&] {
        GdkPixbuf* screen = screenshot(gnome);
        if (screen == nullptr) {
            return false;
        }
        const unsigned desktop = pixel(screen, x - 10, y + height - 4);
        const unsigned below = pixel(screen, x + (width / 2), y + height - 4);
        const unsigned beside = pixel(screen, x + 2, y + (height / 2));
        const unsigned field = pixel(screen, x + (width / 2), y + 40);
        g_object_unref(screen);
        char text[120];
        std::snprintf(text, sizeof text, "desktop %06x below %06x beside %06x field %06x", desktop, below,
                      beside, field);
        seen = text;
        return below == desktop && beside == desktop && field != desktop;
    })) << seen;

    // The same key hides it (the window gets the focus back) and shows it again.
    ASSERT_TRUE(gnome.press({"Control_L", "Alt_L", "v"}));
    EXPECT_TRUE(eventually([&] { return !focused(gnome).starts_with(app_pid + " "); })) << focused(gnome);
    ASSERT_TRUE(gnome.press({"Control_L", "Alt_L", "v"}));
    EXPECT_TRUE(eventually([&] { return focused(gnome).starts_with(app_pid + " "); })) << focused(gnome);
    EXPECT_EQ(window.read_line_starting("unfocused", 30s), "unfocused");

    // Return pastes the entry into the window that had the focus.
    EXPECT_TRUE(eventually(
        [&] {
            if (focused(gnome).starts_with(app_pid + " ")) {
                gnome.press({"Return"});
            }
            return window.read_line_starting("text: copiato da gnome", 2s).has_value();
        },
        30s))
        << focused(gnome) << "\n"
        << app->error_output();

    fixture.quit_from_tray(*app);
    const auto said = app->error_output();
    EXPECT_EQ(said.find("non registrabile"), std::string::npos) << said;
    EXPECT_EQ(said.find("CRITICAL"), std::string::npos) << said;
}

// The text beside the icon in the top bar.
std::string top_bar_label(const test_wayland::HeadlessGnome& gnome) {
    return gnome
        .eval("(() => { const b = Main.panel.statusArea['brumeta']; if (!b) return ''; "
              "const l = b.get_first_child().get_children().find(c => c instanceof St.Label); "
              "return l && l.visible ? l.text : ''; })()")
        .value_or("");
}

// How many windows the process `pid` has on the desktop.
int windows_of_pid(const test_wayland::HeadlessGnome& gnome, pid_t pid) {
    const auto count = gnome.eval("global.get_window_actors().filter(a => a.meta_window.get_pid() === " +
                                  std::to_string(pid) + ").length");
    return count ? std::atoi(count->c_str()) : -1;
}

// Stock GNOME: no StatusNotifier host. The icon, its menu and the pomodoro's countdown are in the
// top bar, so the settings window does not open by itself; the menu opens it and quits.
TEST(GnomeShellWithExtension, WithoutATrayHostTheTopBarShowsTheIconAndItsMenu) {
    test_wayland::HeadlessGnome gnome({BRUMETA_GNOME_EXTENSION});
    ASSERT_TRUE(gnome.ready()) << gnome.error();
    ASSERT_TRUE(gnome.set_extension_enabled(uuid, true));
    WaylandApp fixture(gnome, TrayHost::gnome_top_bar);
    ASSERT_NO_FATAL_FAILURE(fixture.setup());
    auto app = fixture.start_with_modules({"pomodoro_timer"});
    ASSERT_TRUE(app);
    EXPECT_EQ(top_bar_label(gnome), "\"\"");
    std::this_thread::sleep_for(1s); // time in which a settings window would have opened
    EXPECT_EQ(windows_of_pid(gnome, app->pid()), 0) << "a window opened by itself";

    // The pomodoro's key starts a session: its countdown beside the icon.
    ASSERT_TRUE(gnome.press({"Control_L", "Alt_L", "p"}));
    std::string label;
    EXPECT_TRUE(eventually([&] {
        label = top_bar_label(gnome);
        return label.find(':') != std::string::npos;
    })) << label
        << "\n"
        << app->error_output();

    // The countdown ticks while the menu is open: the menu stays open.
    ASSERT_EQ(gnome.eval("(() => { Main.panel.statusArea['brumeta'].menu.open(); return true; })()"), "true");
    const std::string opened_at = top_bar_label(gnome);
    EXPECT_TRUE(eventually([&] { return top_bar_label(gnome) != opened_at; }, 5s)) << opened_at;
    EXPECT_EQ(gnome.eval("Main.panel.statusArea['brumeta'].menu.isOpen"), "true");
    gnome.eval("Main.panel.statusArea['brumeta'].menu.close()");

    ASSERT_TRUE(fixture.choose_in_tray(*app, "Impostazioni\u2026"));
    EXPECT_TRUE(eventually([&] { return windows_of_pid(gnome, app->pid()) == 1; })) << app->error_output();
    fixture.quit_from_tray(*app);
    EXPECT_EQ(top_bar_label(gnome), "\"\"") << "the icon stayed after brumeta quit";
}

} // namespace
} // namespace brumeta::wayland_e2e
