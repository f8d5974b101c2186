// brumeta's shell extension inside headless GNOME Shell 43, called over the bus as the app
// calls it: it answers the owner of brumeta's bus name and nobody else, reads and sets the
// clipboard (never what is marked as a password), grabs keys and reports their presses, and
// leaves nothing behind once disabled.
#include <algorithm>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "headless_compositor.hpp"

namespace brumeta::test_wayland {
namespace {

using namespace std::chrono_literals;

constexpr const char* uuid = BRUMETA_GNOME_EXTENSION_UUID;
constexpr const char* path = "/com/mirapo/brumeta/Shell";
constexpr const char* interface = "com.mirapo.brumeta.Shell";

// A connection of its own to the desktop's bus, owning brumeta's name when asked to.
struct Caller {
    GDBusConnection* bus = nullptr;
    explicit Caller(const HeadlessGnome& gnome, bool owns_name) {
        bus = g_dbus_connection_new_for_address_sync(
            gnome.bus_address().c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (bus != nullptr && owns_name) {
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "com.mirapo.brumeta", 4U), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
                nullptr, nullptr);
            if (reply != nullptr) {
                g_variant_unref(reply);
            }
        }
    }
    ~Caller() {
        if (bus != nullptr) {
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
    }
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;

    // The reply printed as GVariant text, or "error: <message>".
    std::string call(const char* method, GVariant* args = nullptr) const {
        GError* error = nullptr;
        GVariant* reply =
            g_dbus_connection_call_sync(bus, "org.gnome.Shell", path, interface, method, args, nullptr,
                                        G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
        if (reply == nullptr) {
            std::string text = std::string("error: ") + error->message;
            g_error_free(error);
            return text;
        }
        gchar* printed = g_variant_print(reply, FALSE);
        std::string text = printed;
        g_free(printed);
        g_variant_unref(reply);
        return text;
    }
};

// Signals of the extension that reach `caller`, as "Name args".
struct Signals {
    std::vector<std::string> seen;
    guint id = 0;
    GDBusConnection* bus;
    explicit Signals(const Caller& caller) : bus(caller.bus) {
        id = g_dbus_connection_signal_subscribe(
            bus, nullptr, interface, nullptr, path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GVariant* args,
                gpointer data) {
                gchar* printed = g_variant_print(args, FALSE);
                static_cast<Signals*>(data)->seen.push_back(std::string(name) + " " + printed);
                g_free(printed);
            },
            this, nullptr);
    }
    ~Signals() { g_dbus_connection_signal_unsubscribe(bus, id); }
    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;
    bool wait_for(const std::string& part) {
        return eventually([&] {
            while (g_main_context_iteration(nullptr, FALSE) != FALSE) {
            }
            return std::ranges::any_of(seen,
                                       [&](const auto& s) { return s.find(part) != std::string::npos; });
        });
    }
};

class GnomeExtension : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gnome.ready()) << gnome.error();
        ASSERT_TRUE(gnome.set_extension_enabled(uuid, true));
        ASSERT_TRUE(eventually([&] {
            return gnome.eval("Main.extensionManager.lookup('" + std::string(uuid) + "')?.state") == "1";
        })) << gnome.eval("String(Main.extensionManager.lookup('" + std::string(uuid) + "')?.error)")
                   .value_or("")
            << gnome.log();
    }
    HeadlessGnome gnome{{BRUMETA_GNOME_EXTENSION}};
};

TEST_F(GnomeExtension, AnswersOnlyTheOwnerOfBrumetasName) {
    Caller stranger(gnome, false);
    EXPECT_NE(stranger.call("Version").find("AccessDenied"), std::string::npos);
    EXPECT_NE(stranger.call("ClipboardText").find("AccessDenied"), std::string::npos);
    {
        Caller brumeta(gnome, true);
        EXPECT_TRUE(eventually([&] { return brumeta.call("Version") == "(1,)"; })) << brumeta.call("Version");
        EXPECT_NE(stranger.call("Version").find("AccessDenied"), std::string::npos);
    }
    // Once the owner is gone, its name no longer opens anything.
    EXPECT_TRUE(
        eventually([&] { return stranger.call("Version").find("AccessDenied") != std::string::npos; }));
}

TEST_F(GnomeExtension, ClipboardIsReadAndSetButNeverWhatIsMarkedAsAPassword) {
    Caller brumeta(gnome, true);
    Signals signals(brumeta);
    ASSERT_TRUE(eventually([&] { return brumeta.call("Version") == "(1,)"; }));
    EXPECT_EQ(brumeta.call("SetClipboardText", g_variant_new("(s)", "dagli appunti è")), "()");
    EXPECT_TRUE(signals.wait_for("ClipboardChanged")) << testing::PrintToString(signals.seen);
    EXPECT_TRUE(eventually([&] { return brumeta.call("ClipboardText") == "(true, 'dagli appunti è')"; }))
        << brumeta.call("ClipboardText");
    // An application that copies a password marks it; the content is never handed out.
    gnome.eval("St.Clipboard.get_default().set_content(St.ClipboardType.CLIPBOARD, "
               "'x-kde-passwordManagerHint', new GLib.Bytes(new TextEncoder().encode('secret')))");
    EXPECT_TRUE(eventually(
        [&] { return brumeta.call("ClipboardTypes").find("passwordManagerHint") != std::string::npos; }));
    EXPECT_NE(brumeta.call("ClipboardText").find("password"), std::string::npos);
    EXPECT_NE(brumeta.call("ClipboardPng").find("password"), std::string::npos);
    EXPECT_TRUE(signals.wait_for("x-kde-passwordManagerHint"));
}

TEST_F(GnomeExtension, GrabbedKeysArePressedAndReleasedWithTheirOwner) {
    Caller brumeta(gnome, true);
    Signals signals(brumeta);
    ASSERT_TRUE(eventually([&] { return brumeta.call("Version") == "(1,)"; }));
    const auto grabbed = brumeta.call("GrabAccelerator", g_variant_new("(s)", "<Control><Alt>v"));
    ASSERT_TRUE(grabbed.starts_with("(")) << grabbed;
    EXPECT_NE(grabbed, "(0,)");
    // The same combination twice is refused, as a key the shell already binds is.
    EXPECT_EQ(brumeta.call("GrabAccelerator", g_variant_new("(s)", "<Control><Alt>v")), "(0,)");
    EXPECT_EQ(brumeta.call("GrabAccelerator", g_variant_new("(s)", "<Super>a")), "(0,)");
    ASSERT_TRUE(gnome.press({"Control_L", "Alt_L", "v"}));
    EXPECT_TRUE(signals.wait_for("Accelerator " + grabbed)) << testing::PrintToString(signals.seen);
    EXPECT_EQ(gnome.eval("global.display.grab_accelerator('<Control><Alt>v', 0)"), "0");
    EXPECT_EQ(gnome.eval("global.display.grab_accelerator('<Control><Alt>w', 0) > 0"), "true");
}

TEST_F(GnomeExtension, DisableLeavesNothingBehind) {
    Caller brumeta(gnome, true);
    ASSERT_TRUE(eventually([&] { return brumeta.call("Version") == "(1,)"; }));
    ASSERT_NE(brumeta.call("GrabAccelerator", g_variant_new("(s)", "<Control><Alt>j")), "(0,)");
    EXPECT_EQ(brumeta.call("SetTray", g_variant_new("(s)", R"({"items":[{"id":"quit","label":"Esci"}]})")),
              "()");
    EXPECT_EQ(gnome.eval("Boolean(Main.panel.statusArea['brumeta'])"), "true");
    ASSERT_TRUE(gnome.set_extension_enabled(uuid, false));
    EXPECT_TRUE(eventually([&] {
        return brumeta.call("Version").find("UnknownMethod") != std::string::npos;
    })) << brumeta.call("Version");
    EXPECT_EQ(gnome.eval("Boolean(Main.panel.statusArea['brumeta'])"), "false");
    // The key is free again.
    EXPECT_EQ(gnome.eval("global.display.grab_accelerator('<Control><Alt>j', 0) > 0"), "true");
}

} // namespace
} // namespace brumeta::test_wayland
