// Baseline for idle memory: seven hidden GTK windows, each with a WebKitGTK view related to
// the first (one web process), the engine set up as the app sets it up (hardware acceleration
// off, nothing kept on disk) and nothing loaded. Prints "ready", then runs until terminated.
#include <cstdio>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    WebKitWebContext* context = webkit_web_context_new_ephemeral();
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    GtkWidget* first = nullptr;
    const int sizes[7][2] = {{760, 560}, {640, 420}, {420, 520}, {320, 480},
                             {480, 220}, {420, 420}, {640, 520}};
    for (const auto& size : sizes) {
        GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), size[0], size[1]);
        GtkWidget* view = first == nullptr ? GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
                                                                     context, "settings", settings, nullptr))
                                           : GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view",
                                                                     first, "settings", settings, nullptr));
        first = first != nullptr ? first : view;
        gtk_container_add(GTK_CONTAINER(window), view);
        gtk_widget_show(view);
        gtk_widget_realize(window);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    gtk_main();
    return 0;
}
