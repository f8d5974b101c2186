// dlopen of WebKitGTK 4.1; its own dependencies (JavaScriptCore, libsoup) come with it and
// are searched by dlsym through the same handle.
#include "platform/linux/shell/webkit_api.hpp"

#include <dlfcn.h>

namespace brumeta::platform::linux_desktop {
namespace {

WebKitApi& table() {
    static auto& api = *new WebKitApi;
    return api;
}

} // namespace

std::expected<void, std::string> load_webkit() {
    static std::expected<void, std::string> loaded = []() -> std::expected<void, std::string> {
        void* library = dlopen("libwebkit2gtk-4.1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return std::unexpected(std::string("impossibile caricare WebKitGTK: ") + dlerror());
        }
        auto& api = table();
#define BRUMETA_WEBKIT_RESOLVE(name)                                                                         \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(library, #name));                                  \
    if (api.name == nullptr) {                                                                               \
        return std::unexpected(std::string("WebKitGTK senza la funzione ") + #name);                         \
    }
        BRUMETA_WEBKIT_FUNCTIONS(BRUMETA_WEBKIT_RESOLVE)
#undef BRUMETA_WEBKIT_RESOLVE
        return {};
    }();
    return loaded;
}

const WebKitApi& wk() {
    return table();
}

} // namespace brumeta::platform::linux_desktop
