// The desktop's file dialog (GtkFileChooserNative: a portal where the session offers one, GTK's
// own dialog otherwise), shown on the main loop while the caller waits for the answer.
#include <gtk/gtk.h>

#include <chrono>
#include <future>
#include <memory>

#include "platform/file_chooser.hpp"
#include "platform/linux/glib/main_thread.hpp"

namespace brumeta::platform::file_chooser {
namespace {

using Answer = std::promise<std::optional<std::filesystem::path>>;

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<std::shared_ptr<Answer>> answer(static_cast<std::shared_ptr<Answer>*>(data));
    std::optional<std::filesystem::path> chosen;
    if (response == GTK_RESPONSE_ACCEPT) {
        if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
            chosen = name;
            g_free(name);
        }
    }
    (*answer)->set_value(std::move(chosen));
    g_object_unref(dialog);
}

} // namespace

std::optional<std::filesystem::path> choose(const Request& request) {
    auto answer = std::make_shared<Answer>();
    auto result = answer->get_future();
    linux_desktop::run_on_main([answer, request] {
        const bool save = request.purpose == Purpose::save;
        GtkFileChooserNative* dialog =
            gtk_file_chooser_native_new(request.title.c_str(), nullptr,
                                        save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
                                        save ? "_Salva" : "_Apri", "_Annulla");
        gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
        if (save) {
            gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
            gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), request.suggested_name.c_str());
        }
        g_signal_connect(dialog, "response", G_CALLBACK(on_response), new std::shared_ptr<Answer>(answer));
        gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
    });
    while (result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        if (!linux_desktop::main_loop_alive()) {
            return std::nullopt;
        }
    }
    return result.get();
}

} // namespace brumeta::platform::file_chooser
