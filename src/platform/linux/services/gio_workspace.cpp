// Opening through GIO: desktop entries are launched as applications, everything else goes to
// the default handler of its URI. Paths travel as file:// URIs, never through a shell, so no
// path can be read as a command-line option.
#include <gdk/gdk.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/linux/glib/bus.hpp"
#include "platform/linux/glib/owned.hpp"
#include "platform/linux/services/web_process_environment.hpp"
#include "platform/workspace.hpp"

namespace brumeta::platform::workspace {
namespace {

namespace glib = linux_desktop::glib;

std::unexpected<std::string> failure(const glib::Error& error) {
    return std::unexpected(std::string(error ? error->message : "errore sconosciuto"));
}

// With the display's launch context the application gets a startup-notification id, so the
// desktop can show it starting and hand it the focus.
glib::Object<GAppLaunchContext> launch_context() {
    GdkDisplay* display = gdk_display_get_default();
    glib::Object<GAppLaunchContext> context(
        display != nullptr ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display))
                           : g_app_launch_context_new());
    linux_desktop::keep_web_process_environment_out(context.get());
    return context;
}

std::expected<void, std::string> open_uri(const char* uri) {
    glib::Error error;
    if (g_app_info_launch_default_for_uri(uri, launch_context().get(), glib::out(error)) == FALSE) {
        return failure(error);
    }
    return {};
}

std::string uri_of(const std::string& path) {
    const glib::Object<GFile> file(g_file_new_for_path(path.c_str()));
    return glib::Chars(g_file_get_uri(file.get())).get();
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
        const glib::Object<GDesktopAppInfo> app(g_desktop_app_info_new_from_filename(path.c_str()));
        if (!app) {
            return std::unexpected("voce di applicazione non valida: " + path);
        }
        glib::Error error;
        if (g_app_info_launch(G_APP_INFO(app.get()), nullptr, launch_context().get(), glib::out(error)) ==
            FALSE) {
            return failure(error);
        }
        return {};
    }
    return open_uri(uri_of(path).c_str());
}

std::expected<void, std::string> reveal_file(const std::string& path) {
    if (GDBusConnection* bus = glib::session_bus(); bus != nullptr) {
        const std::string uri = uri_of(path);
        const char* uris[] = {uri.c_str(), nullptr};
        const glib::Target file_manager{.name = "org.freedesktop.FileManager1",
                                        .path = "/org/freedesktop/FileManager1",
                                        .interface = "org.freedesktop.FileManager1"};
        if (glib::call(bus, file_manager, "ShowItems", g_variant_new("(^ass)", uris, ""), "()")) {
            return {};
        }
    }
    // No file manager speaks the interface: the folder holding the file is the next best thing.
    const glib::Chars parent(g_path_get_dirname(path.c_str()));
    return open_uri(uri_of(parent.get()).c_str());
}

} // namespace brumeta::platform::workspace
