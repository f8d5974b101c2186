// Web views and the bridge between their pages and the core.
#include "platform/linux/shell/webkit_bridge.hpp"
#include "platform/linux/shell/webkit_api.hpp"

#include <cstdio>
#include <exception>
#include <memory>

#include <malloc.h>

#include "platform/linux/glib/main_thread.hpp"
#include "platform/linux/shell/asset_schemes.hpp"
#include "platform/linux/shell/gtk_panel_shape.hpp"
#include "platform/linux/shell/gtk_windows.hpp"
#include "platform/linux/shell/ui_without_egl.hpp"

namespace brumeta::platform::linux_desktop {
namespace {

using shell::Json;

constexpr const char* handler_name = "brumeta";

struct Engine {
    WebKitWebContext* context = nullptr;
    WebKitSettings* settings = nullptr;
    WebKitWebView* first_view = nullptr;
    bool process_running = false;
};

Engine& engine() {
    static Engine& e = *new Engine;
    return e;
}

std::string dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Answers that the shell gives itself rather than the core's dispatcher.
shell::CommandResult shell_command(ShellWindow& w, const std::string& cmd, const Json& args) {
    // A page's draft: what a person typed and would expect to find again after the web process
    // was ended (or crashed). Kept in memory only, never written anywhere.
    if (cmd == "shell.keep_draft") {
        auto it = args.find("draft");
        w.draft = it != args.end() ? *it : Json(nullptr);
        return Json(nullptr);
    }
    if (cmd == "shell.surface") {
        if (auto shaped = set_panel_surface(w, args); !shaped) {
            return std::unexpected(shaped.error());
        }
        return Json(nullptr);
    }
    if (cmd == "shell.draft") {
        return w.draft;
    }
    if (cmd == "shell.ready") {
        if (!w.page_ready) {
            w.page_ready = true;
            for (const auto& script : std::exchange(w.queued_scripts, {})) {
                run_in_page(w, script);
            }
        }
        page_became_ready(w);
        return Json(nullptr);
    }
    return std::nullopt;
}

// Answers a page's message once, now or when its command is done; keeps what the answer needs
// until then.
struct PendingReply {
    WebKitScriptMessageReply* reply;
    JSCContext* context;

    PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
        : reply(wk().webkit_script_message_reply_ref(r)), context(static_cast<JSCContext*>(g_object_ref(c))) {
    }
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;
    // WebKit's objects are let go on the main thread, wherever the last owner drops them.
    ~PendingReply() {
        run_on_main([reply = reply, context = context] {
            wk().webkit_script_message_reply_unref(reply);
            g_object_unref(context);
        });
    }

    void send(const std::expected<Json, std::string>& answer) const {
        if (!answer) {
            wk().webkit_script_message_reply_return_error_message(reply, answer.error().c_str());
            return;
        }
        JSCValue* result = wk().jsc_value_new_string(context, dump(*answer).c_str());
        wk().webkit_script_message_reply_return_value(reply, result);
        g_object_unref(result);
    }
};

void run_command(ShellWindow& w, const Json& message, const std::shared_ptr<PendingReply>& reply) {
    if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) {
        reply->send(std::unexpected("messaggio non valido: serve {cmd, args}"));
        return;
    }
    const auto cmd = message["cmd"].get<std::string>();
    Json args = Json::object();
    if (auto it = message.find("args"); it != message.end() && !it->is_null()) {
        args = *it;
    }
    auto answer = [reply, cmd](shell::CommandResult result) {
        if (!result) {
            reply->send(std::unexpected("comando sconosciuto: " + cmd));
            return;
        }
        reply->send(*result);
    };
    if (shell::CommandResult own = shell_command(w, cmd, args)) {
        answer(std::move(own));
        return;
    }
    const auto& dispatch = shell_state().callbacks.dispatch;
    if (!dispatch) {
        answer(std::nullopt);
        return;
    }
    try {
        dispatch(cmd, args, answer);
    } catch (const std::exception& e) {
        reply->send(std::unexpected(e.what()));
    }
}

// Messages and answers cross the process boundary as JSON text, encoded and decoded by the
// page's transport: the engine's own conversion of objects does not keep the order of their
// members, and records must reach the views in their documented order. A message that arrives
// as an object is still read, through the engine's conversion.
gboolean on_message(WebKitUserContentManager* /*ucm*/, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
    auto& w = *static_cast<ShellWindow*>(data);
    char* text =
        wk().jsc_value_is_string(value) ? wk().jsc_value_to_string(value) : wk().jsc_value_to_json(value, 0);
    Json message = Json::parse(text != nullptr ? text : "null", nullptr, false);
    g_free(text);
    run_command(w, message, std::make_shared<PendingReply>(reply, wk().jsc_value_get_context(value)));
    return TRUE;
}

bool is_app_uri(const char* uri) {
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    if (parsed == nullptr) {
        return false;
    }
    const char* host = g_uri_get_host(parsed);
    bool ok = g_strcmp0(g_uri_get_scheme(parsed), app_scheme) == 0 && g_strcmp0(host, app_host) == 0;
    g_uri_unref(parsed);
    return ok;
}

gboolean on_decide_policy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer /*data*/) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        return FALSE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        wk().webkit_policy_decision_ignore(decision); // the app never opens windows of its own
        return TRUE;
    }
    auto* action = wk().webkit_navigation_policy_decision_get_navigation_action(
        reinterpret_cast<WebKitNavigationPolicyDecision*>(decision));
    const char* uri = wk().webkit_uri_request_get_uri(wk().webkit_navigation_action_get_request(action));
    if (uri != nullptr && is_app_uri(uri)) {
        wk().webkit_policy_decision_use(decision);
    } else {
        wk().webkit_policy_decision_ignore(decision);
    }
    return TRUE;
}

// Keeps the editing entries of the page's context menu and drops navigation, reload and
// inspector entries, which make no sense in a panel.
gboolean on_context_menu(WebKitWebView* /*view*/, WebKitContextMenu* menu, GdkEvent* /*event*/,
                         WebKitHitTestResult* /*hit*/, gpointer /*data*/) {
    GList* items = g_list_copy(wk().webkit_context_menu_get_items(menu));
    for (GList* l = items; l != nullptr; l = l->next) {
        auto* item = static_cast<WebKitContextMenuItem*>(l->data);
        switch (wk().webkit_context_menu_item_get_stock_action(item)) {
        case WEBKIT_CONTEXT_MENU_ACTION_COPY:
        case WEBKIT_CONTEXT_MENU_ACTION_CUT:
        case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
        case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
        case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
        case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
        case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
        case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
        case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
        case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
        case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
        case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
            break;
        default:
            wk().webkit_context_menu_remove(menu, item);
        }
    }
    g_list_free(items);
    return wk().webkit_context_menu_get_n_items(menu) == 0 ? TRUE : FALSE;
}

void on_load_changed(WebKitWebView* /*view*/, WebKitLoadEvent event, gpointer data) {
    auto& w = *static_cast<ShellWindow*>(data);
    // Module scripts have run by now, so the page's listeners exist even if it never says ready.
    if (event == WEBKIT_LOAD_FINISHED && !w.page_ready) {
        w.page_ready = true;
        for (const auto& script : std::exchange(w.queued_scripts, {})) {
            run_in_page(w, script);
        }
        reveal_view(w);
        deliver_held_keys(w);
    }
}

void on_web_process_terminated(WebKitWebView* /*view*/, WebKitWebProcessTerminationReason reason,
                               gpointer /*data*/) {
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
        return; // end_web_process() has already put the windows in order
    }
    // Every view shares the process, and each gets this signal: start the page again where
    // it is shown, and let hidden ones load on their next show.
    static gint64 last = 0;
    const gint64 now = g_get_monotonic_time();
    if (now - last > G_USEC_PER_SEC) {
        std::fputs("[brumeta] il processo web si e' interrotto: ricarico le finestre visibili\n", stderr);
    }
    last = now;
    engine().process_running = false;
    for (auto& w : shell_state().windows) {
        w->load_started = false;
        w->page_ready = false;
        w->queued_scripts.clear();
        drop_held_keys(*w);
        if (w->wanted_visible) {
            load_page(*w);
        }
    }
}

void create_engine() {
    auto& e = engine();
    // Nothing of the pages is kept on disk: the views keep no state of their own.
    e.context = wk().webkit_web_context_new_ephemeral();
    // This process has set up its own display by now; the web process, spawned with the first
    // view, must find EGL.
    ui_egl_settled();
    register_asset_schemes(e.context);
    e.settings = wk().webkit_settings_new();
    // Measured: GL compositing costs memory and makes first shows slow without bringing
    // anything to panels this small.
    wk().webkit_settings_set_hardware_acceleration_policy(e.settings,
                                                          WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    wk().webkit_settings_set_enable_developer_extras(e.settings, FALSE);
    wk().webkit_settings_set_javascript_can_open_windows_automatically(e.settings, FALSE);
    wk().webkit_settings_set_enable_back_forward_navigation_gestures(e.settings, FALSE);
}

} // namespace

void create_view(ShellWindow& w) {
    auto& e = engine();
    if (e.context == nullptr) {
        create_engine();
    }
    WebKitUserContentManager* ucm = wk().webkit_user_content_manager_new();
    // One content manager per view, so each message says which window it came from.
    g_signal_connect(ucm, "script-message-with-reply-received::brumeta", G_CALLBACK(on_message), &w);
    wk().webkit_user_content_manager_register_script_message_handler_with_reply(ucm, handler_name, nullptr);
    GObject* view = nullptr;
    if (e.first_view == nullptr) {
        view = G_OBJECT(g_object_new(wk().webkit_web_view_get_type(), "web-context", e.context, "settings",
                                     e.settings, "user-content-manager", ucm, nullptr));
        e.first_view = reinterpret_cast<WebKitWebView*>(view);
    } else {
        view = G_OBJECT(g_object_new(wk().webkit_web_view_get_type(), "related-view", e.first_view,
                                     "settings", e.settings, "user-content-manager", ucm, nullptr));
    }
    g_object_unref(ucm);
    e.process_running = true;
    w.view = reinterpret_cast<WebKitWebView*>(view);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &w);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
}

void load_page(ShellWindow& w) {
    if (w.load_started) {
        return;
    }
    w.load_started = true;
    engine().process_running = true;
    char* label = g_uri_escape_string(w.spec.label.c_str(), nullptr, FALSE);
    std::string uri = std::string(app_scheme) + "://" + app_host + "/index.html?label=" + label;
    g_free(label);
    wk().webkit_web_view_load_uri(w.view, uri.c_str());
}

bool web_process_running() {
    return engine().process_running;
}

void end_web_process() {
    auto& e = engine();
    if (e.first_view == nullptr || !e.process_running) {
        return;
    }
    e.process_running = false;
    for (auto& w : shell_state().windows) {
        w->load_started = false;
        w->page_ready = false;
        w->queued_scripts.clear();
        drop_held_keys(*w);
    }
    // One call ends it for every view: they all share it.
    wk().webkit_web_view_terminate_web_process(e.first_view);
    // What the views held for the pages (backing stores, messages) is free now; give it back.
    malloc_trim(0);
}

void run_in_page(ShellWindow& w, const std::string& script) {
    if (!w.load_started) {
        return;
    }
    if (!w.page_ready) {
        w.queued_scripts.push_back(script);
        return;
    }
    wk().webkit_web_view_evaluate_javascript(w.view, script.c_str(), static_cast<gssize>(script.size()),
                                             nullptr, "brumeta://app/shell.js", nullptr, nullptr, nullptr);
}

std::string event_script(const std::string& event, const Json& payload) {
    Json detail = Json::object();
    detail["event"] = event;
    detail["payload"] = payload;
    return "window.dispatchEvent(new CustomEvent(\"brumeta:event\", {detail: " + dump(detail) + "}));";
}

} // namespace brumeta::platform::linux_desktop
