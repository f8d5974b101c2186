// Opening through GIO: desktop entries are launched as applications, everything else goes to
// the default handler of its URI. Paths travel as file:// URIs, never through a shell, so no
// path can be read as a command-line option.
#include <gdk/gdk.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/linux/web_process_environment.hpp"
#include "platform/workspace.hpp"

namespace brumeta::platform::workspace {
namespace {

std::expected<void, std::string> take_error(GError* error) {
    std::string text = error != nullptr ? error->message : "errore sconosciuto";
    g_clear_error(&error);
    return std::unexpected(text);
}

// With the display's launch context the application gets a startup-notification id, so the
// desktop can show it starting and hand it the focus.
GAppLaunchContext* launch_context() {
    GdkDisplay* display = gdk_display_get_default();
    GAppLaunchContext* context = display != nullptr
                                     ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display))
                                     : g_app_launch_context_new();
    linux_desktop::keep_web_process_environment_out(context);
    return context;
}

std::expected<void, std::string> open_uri(const char* uri) {
    GAppLaunchContext* context = launch_context();
    GError* error = nullptr;
    const gboolean opened = g_app_info_launch_default_for_uri(uri, context, &error);
    g_object_unref(context);
    if (opened == FALSE) {
        return take_error(error);
    }
    return {};
}

std::string uri_of(const std::string& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    char* uri = g_file_get_uri(file);
    std::string out(uri);
    g_free(uri);
    g_object_unref(file);
    return out;
}

} // namespace

std::expected<void, std::string> open_settings_address(const std::string& address) {
    // The permission panes are System Settings addresses. X11 has no per-application privacy
    // switches: what the permissions stand for is offered (or not) by the X server's XTEST and
    // RECORD extensions, so there is no pane to open. Other addresses go to their handler.
    if (g_str_has_prefix(address.c_str(), "x-apple.systempreferences:")) {
        return std::unexpected(
            "su Linux non c'e' un pannello da aprire: servono le estensioni XTEST e RECORD "
            "del server X, attive nelle normali sessioni X11");
    }
    return open_uri(address.c_str());
}

std::expected<void, std::string> open_path(const std::string& path) {
    if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
        return std::unexpected("file inesistente: " + path);
    }
    if (g_str_has_suffix(path.c_str(), ".desktop") && g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) {
        GDesktopAppInfo* app = g_desktop_app_info_new_from_filename(path.c_str());
        if (app == nullptr) {
            return std::unexpected("voce di applicazione non valida: " + path);
        }
        GAppLaunchContext* context = launch_context();
        GError* error = nullptr;
        const gboolean launched = g_app_info_launch(G_APP_INFO(app), nullptr, context, &error);
        g_object_unref(context);
        g_object_unref(app);
        if (launched == FALSE) {
            return take_error(error);
        }
        return {};
    }
    return open_uri(uri_of(path).c_str());
}

std::expected<void, std::string> reveal_file(const std::string& path) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus != nullptr) {
        const std::string uri = uri_of(path);
        const char* uris[] = {uri.c_str(), nullptr};
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        g_object_unref(bus);
        if (reply != nullptr) {
            g_variant_unref(reply);
            return {};
        }
    }
    g_clear_error(&error);
    // No file manager speaks the interface: the folder holding the file is the next best thing.
    char* parent = g_path_get_dirname(path.c_str());
    auto opened = open_uri(uri_of(parent).c_str());
    g_free(parent);
    return opened;
}

} // namespace brumeta::platform::workspace
