// brumeta://app/<file> serves the embedded front end; brumeta-image://local/<path> serves
// files of the data directory's clipboard-images folder and nothing else.
#include "platform/linux/shell/asset_schemes.hpp"
#include "platform/linux/shell/webkit_api.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <unistd.h>

#include <gio/gunixinputstream.h>

#include "platform/linux/session/shell_state.hpp"
#include "platform/linux/shell/embedded_ui.hpp"
#include "platform/linux/shell/image_scope.hpp"

namespace brumeta::platform::linux_desktop {
namespace {

std::string_view extension_of(std::string_view path) {
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return {};
    }
    return path.substr(dot + 1);
}

const char* mime_type(std::string_view path) {
    static constexpr std::pair<std::string_view, const char*> types[] = {
        {"html", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"json", "application/json"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"ico", "image/x-icon"},
        {"woff2", "font/woff2"},
        {"woff", "font/woff"},
        {"ttf", "font/ttf"},
        {"txt", "text/plain; charset=utf-8"},
    };
    const auto ext = extension_of(path);
    for (const auto& [name, type] : types) {
        if (std::ranges::equal(name, ext,
                               [](char a, char b) { return g_ascii_tolower(a) == g_ascii_tolower(b); })) {
            return type;
        }
    }
    return "application/octet-stream";
}

void refuse(WebKitURISchemeRequest* request, GIOErrorEnum code, const char* why) {
    GError* error = g_error_new_literal(G_IO_ERROR, code, why);
    wk().webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void respond(WebKitURISchemeRequest* request, GInputStream* body, gint64 size, const char* type,
             const char* csp) {
    WebKitURISchemeResponse* response = wk().webkit_uri_scheme_response_new(body, size);
    wk().webkit_uri_scheme_response_set_content_type(response, type);
    wk().webkit_uri_scheme_response_set_status(response, 200, nullptr);
    SoupMessageHeaders* headers = wk().soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // The header set replaces the one built from the content type: name the type again, or
    // with nosniff the engine refuses the style sheet.
    wk().soup_message_headers_append(headers, "Content-Type", type);
    wk().soup_message_headers_append(headers, "Content-Security-Policy", csp);
    wk().soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    wk().soup_message_headers_append(headers, "Cache-Control", "no-store");
    wk().webkit_uri_scheme_response_set_http_headers(response, headers);
    wk().webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

const EmbeddedFile* find_embedded(std::string_view path) {
    if (path == "/" || path.empty()) {
        path = "/index.html";
    }
    for (const auto& file : embedded_ui_files()) {
        if (file.path == path) {
            return &file;
        }
    }
    return nullptr;
}

bool host_is(WebKitURISchemeRequest* request, const char* host) {
    GUri* uri = g_uri_parse(wk().webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr);
    if (uri == nullptr) {
        return false;
    }
    bool ok = g_strcmp0(g_uri_get_host(uri), host) == 0;
    g_uri_unref(uri);
    return ok;
}

void serve_app(WebKitURISchemeRequest* request, gpointer /*data*/) {
    const char* path = wk().webkit_uri_scheme_request_get_path(request);
    // Files are looked up by their exact name in the embedded table: there is no file system
    // behind this scheme to escape into.
    const EmbeddedFile* file = host_is(request, app_host) && path != nullptr ? find_embedded(path) : nullptr;
    if (file == nullptr) {
        refuse(request, G_IO_ERROR_NOT_FOUND, "risorsa inesistente");
        return;
    }
    GBytes* bytes = g_bytes_new_static(file->data, file->size);
    GInputStream* body = g_memory_input_stream_new_from_bytes(bytes);
    respond(request, body, static_cast<gint64>(file->size), mime_type(file->path), content_security_policy);
    g_object_unref(body);
    g_bytes_unref(bytes);
}

void serve_image(WebKitURISchemeRequest* request, gpointer /*data*/) {
    const char* path = wk().webkit_uri_scheme_request_get_path(request);
    const auto& folder = shell_state().image_folder;
    if (!host_is(request, image_host) || path == nullptr || folder.empty()) {
        refuse(request, G_IO_ERROR_PERMISSION_DENIED, "immagine non consentita");
        return;
    }
    // The path arrives still percent-encoded; decoding happens segment by segment inside.
    auto fd = open_image_in_scope(folder, path);
    if (!fd) {
        refuse(request, G_IO_ERROR_PERMISSION_DENIED, fd.error().c_str());
        return;
    }
    GInputStream* body = g_unix_input_stream_new(*fd, TRUE);
    respond(request, body, -1, mime_type(path), "default-src 'none'");
    g_object_unref(body);
}

} // namespace

void register_asset_schemes(WebKitWebContext* context) {
    wk().webkit_web_context_register_uri_scheme(context, app_scheme, serve_app, nullptr, nullptr);
    wk().webkit_web_context_register_uri_scheme(context, image_scheme, serve_image, nullptr, nullptr);
    WebKitSecurityManager* security = wk().webkit_web_context_get_security_manager(context);
    wk().webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme);
    wk().webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme);
    wk().webkit_security_manager_register_uri_scheme_as_secure(security, image_scheme);
}

} // namespace brumeta::platform::linux_desktop
