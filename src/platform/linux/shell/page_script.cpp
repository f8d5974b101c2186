// Evaluation of a function body in a page, waited for from another thread.
#include "platform/linux/shell/page_script.hpp"
#include "platform/linux/shell/webkit_api.hpp"

#include <future>
#include <memory>

#include "platform/linux/glib/main_thread.hpp"
#include "platform/linux/session/shell_state.hpp"
#include "platform/linux/shell/gtk_windows.hpp"

namespace brumeta::platform::linux_desktop {
namespace {

using Answer = std::expected<std::string, std::string>;

void on_finished(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::promise<Answer>> done(static_cast<std::promise<Answer>*>(data));
    GError* error = nullptr;
    JSCValue* value = wk().webkit_web_view_call_async_javascript_function_finish(
        reinterpret_cast<WebKitWebView*>(source), result, &error);
    if (value == nullptr) {
        done->set_value(std::unexpected(error != nullptr ? error->message : "errore sconosciuto"));
        g_clear_error(&error);
        return;
    }
    char* json = wk().jsc_value_is_undefined(value) ? nullptr : wk().jsc_value_to_json(value, 0);
    done->set_value(json != nullptr ? std::string(json) : std::string("null"));
    g_free(json);
    g_object_unref(value);
}

} // namespace

std::expected<std::string, std::string> evaluate_in_page(const std::string& label, const std::string& body) {
    auto done = std::make_unique<std::promise<Answer>>();
    auto answer = done->get_future();
    post_to_main([label, body, raw = done.release()] {
        ensure_views();
        ShellWindow* w = find_window(label);
        if (w == nullptr || w->view == nullptr) { // no such window, or no web engine
            raw->set_value(std::unexpected("finestra sconosciuta: " + label));
            delete raw;
            return;
        }
        wk().webkit_web_view_call_async_javascript_function(w->view, body.c_str(),
                                                            static_cast<gssize>(body.size()), nullptr,
                                                            nullptr, nullptr, nullptr, on_finished, raw);
    });
    if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        return std::unexpected("nessuna risposta dalla pagina " + label);
    }
    return answer.get();
}

} // namespace brumeta::platform::linux_desktop
