// Copies a text the way a password manager does: the CLIPBOARD offers it as UTF8_STRING together
// with the target x-kde-passwordManagerHint ("secret"). Prints "ready" once it owns the
// selection; runs until killed.
//   marked_clipboard_owner TEXT
#include <cstdio>
#include <cstring>
#include <string>

#include <gtk/gtk.h>

namespace {

std::string text;

void serve(GtkClipboard* /*clipboard*/, GtkSelectionData* data, guint info, gpointer /*user*/) {
    const std::string& bytes = info == 0 ? text : std::string("secret");
    gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8,
                           reinterpret_cast<const guchar*>(bytes.data()), static_cast<gint>(bytes.size()));
}

void forget(GtkClipboard* /*clipboard*/, gpointer /*user*/) {}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TEXT\n", argv[0]);
        return 2;
    }
    gtk_init(&argc, &argv);
    text = argv[1];
    static GtkTargetEntry targets[] = {
        {const_cast<gchar*>("UTF8_STRING"), 0, 0},
        {const_cast<gchar*>("x-kde-passwordManagerHint"), 0, 1},
    };
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (gtk_clipboard_set_with_data(clipboard, targets, 2, serve, forget, nullptr) == FALSE) {
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    gtk_main();
    return 0;
}
