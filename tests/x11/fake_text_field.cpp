// Another application's window with one text field, where pasted text can be seen: its window
// (role "text-field") prints "ready" once it has the keyboard focus, then "text: <content>"
// each time the field's content changes.
#include <cstdio>

#include <gtk/gtk.h>

namespace {

void on_changed(GtkEditable* editable, gpointer /*user*/) {
    std::printf("text: %s\n", gtk_entry_get_text(GTK_ENTRY(editable)));
    std::fflush(stdout);
}

gboolean on_focus_in(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer /*user*/) {
    static bool said = false;
    if (!said) {
        said = true;
        std::printf("ready\n");
        std::fflush(stdout);
    }
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_role(GTK_WINDOW(window), "text-field");
    gtk_window_set_default_size(GTK_WINDOW(window), 300, 60);
    gtk_window_move(GTK_WINDOW(window), 0, 600);
    GtkWidget* entry = gtk_entry_new();
    gtk_container_add(GTK_CONTAINER(window), entry);
    g_signal_connect(entry, "changed", G_CALLBACK(on_changed), nullptr);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(on_focus_in), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_window_present(GTK_WINDOW(window));
    gtk_main();
    return 0;
}
