// Drag and drop of files (text/uri-list) onto a window.
#include "platform/linux/shell/gtk_file_drop.hpp"

#include "platform/linux/shell/webkit_bridge.hpp"

namespace brumeta::platform::linux_desktop {
namespace {

void on_data_received(GtkWidget* /*widget*/, GdkDragContext* /*context*/, gint /*x*/, gint /*y*/,
                      GtkSelectionData* data, guint /*info*/, guint /*time*/, gpointer user_data) {
    auto& w = *static_cast<ShellWindow*>(user_data);
    gchar** uris = gtk_selection_data_get_uris(data);
    if (uris == nullptr) {
        return;
    }
    std::vector<std::string> paths;
    for (gchar** uri = uris; *uri != nullptr; ++uri) {
        // Only local files have a path; other URIs (web links) are not files to shelve.
        gchar* path = g_filename_from_uri(*uri, nullptr, nullptr);
        if (path != nullptr) {
            paths.emplace_back(path);
            g_free(path);
        }
    }
    g_strfreev(uris);
    if (!paths.empty()) {
        run_in_page(w, drop_script(paths));
    }
}

} // namespace

void accept_file_drops(ShellWindow& w) {
    static const GtkTargetEntry uri_list{const_cast<gchar*>("text/uri-list"), 0, 0};
    // The web view is a drop target of its own (for the page's DOM events); unset, the drop
    // falls through to the window whichever widget is under the pointer.
    gtk_drag_dest_unset(GTK_WIDGET(w.view));
    gtk_drag_dest_set(GTK_WIDGET(w.window), GTK_DEST_DEFAULT_ALL, &uri_list, 1,
                      static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_LINK));
    g_signal_connect(w.window, "drag-data-received", G_CALLBACK(on_data_received), &w);
}

std::string drop_script(const std::vector<std::string>& paths) {
    shell::Json detail = shell::Json::object();
    detail["paths"] = paths;
    return "window.dispatchEvent(new CustomEvent(\"brumeta:drop\", {detail: " +
           detail.dump(-1, ' ', false, shell::Json::error_handler_t::replace) + "}));";
}

} // namespace brumeta::platform::linux_desktop
