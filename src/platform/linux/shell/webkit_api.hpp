// WebKitGTK, loaded when the first web view is needed rather than when the process starts:
// binding its library and the ~170 it depends on takes about 100 ms, which would otherwise
// come before the tray icon. Every WebKit, JavaScriptCore and libsoup function the shell
// uses is listed here and called through the table.
#pragma once

#include <expected>
#include <string>

#include <webkit2/webkit2.h>

namespace brumeta::platform::linux_desktop {

#define BRUMETA_WEBKIT_FUNCTIONS(X)                                                                          \
    X(webkit_web_view_get_type)                                                                              \
    X(webkit_web_context_new_ephemeral)                                                                      \
    X(webkit_web_context_register_uri_scheme)                                                                \
    X(webkit_web_context_get_security_manager)                                                               \
    X(webkit_security_manager_register_uri_scheme_as_secure)                                                 \
    X(webkit_security_manager_register_uri_scheme_as_cors_enabled)                                           \
    X(webkit_settings_new)                                                                                   \
    X(webkit_settings_set_hardware_acceleration_policy)                                                      \
    X(webkit_settings_set_enable_developer_extras)                                                           \
    X(webkit_settings_set_javascript_can_open_windows_automatically)                                         \
    X(webkit_settings_set_enable_back_forward_navigation_gestures)                                           \
    X(webkit_user_content_manager_new)                                                                       \
    X(webkit_user_content_manager_register_script_message_handler_with_reply)                                \
    X(webkit_script_message_reply_ref)                                                                       \
    X(webkit_script_message_reply_unref)                                                                     \
    X(webkit_script_message_reply_return_value)                                                              \
    X(webkit_script_message_reply_return_error_message)                                                      \
    X(webkit_web_view_load_uri)                                                                              \
    X(webkit_web_view_evaluate_javascript)                                                                   \
    X(webkit_web_view_call_async_javascript_function)                                                        \
    X(webkit_web_view_call_async_javascript_function_finish)                                                 \
    X(webkit_web_view_set_background_color)                                                                  \
    X(webkit_web_view_terminate_web_process)                                                                 \
    X(webkit_policy_decision_use)                                                                            \
    X(webkit_policy_decision_ignore)                                                                         \
    X(webkit_navigation_policy_decision_get_navigation_action)                                               \
    X(webkit_navigation_action_get_request)                                                                  \
    X(webkit_uri_request_get_uri)                                                                            \
    X(webkit_context_menu_get_items)                                                                         \
    X(webkit_context_menu_get_n_items)                                                                       \
    X(webkit_context_menu_remove)                                                                            \
    X(webkit_context_menu_item_get_stock_action)                                                             \
    X(webkit_uri_scheme_request_get_uri)                                                                     \
    X(webkit_uri_scheme_request_get_path)                                                                    \
    X(webkit_uri_scheme_request_finish_error)                                                                \
    X(webkit_uri_scheme_request_finish_with_response)                                                        \
    X(webkit_uri_scheme_response_new)                                                                        \
    X(webkit_uri_scheme_response_set_content_type)                                                           \
    X(webkit_uri_scheme_response_set_status)                                                                 \
    X(webkit_uri_scheme_response_set_http_headers)                                                           \
    X(jsc_value_get_context)                                                                                 \
    X(jsc_value_is_string)                                                                                   \
    X(jsc_value_is_undefined)                                                                                \
    X(jsc_value_to_string)                                                                                   \
    X(jsc_value_to_json)                                                                                     \
    X(jsc_value_new_string)                                                                                  \
    X(soup_message_headers_new)                                                                              \
    X(soup_message_headers_append)

struct WebKitApi {
// NOLINTNEXTLINE(bugprone-macro-parentheses): `name` is a declared name, which takes no parentheses.
#define BRUMETA_WEBKIT_POINTER(name) decltype(&::name) name = nullptr;
    BRUMETA_WEBKIT_FUNCTIONS(BRUMETA_WEBKIT_POINTER)
#undef BRUMETA_WEBKIT_POINTER
};

// Loads the library once (main thread); the error text when it or one of its functions is
// missing.
std::expected<void, std::string> load_webkit();

// The table; valid once load_webkit() has succeeded.
const WebKitApi& wk();

} // namespace brumeta::platform::linux_desktop
