#include "platform/linux/ui_without_egl.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <dlfcn.h>

#include <glib.h>

namespace brumeta::platform::linux_desktop {
namespace {

constexpr const char* vendor_list = "__EGL_VENDOR_LIBRARY_FILENAMES";

bool hidden = false;

std::filesystem::path marker() {
    return std::filesystem::path(g_get_user_cache_dir()) / "brumeta" / "ui-without-egl";
}

std::string marker_text() {
    std::ifstream in(marker());
    std::string text;
    std::getline(in, text);
    return text;
}

void write_marker(const char* text) {
    std::error_code ignored;
    std::filesystem::create_directories(marker().parent_path(), ignored);
    std::ofstream(marker()) << text << '\n';
}

} // namespace

void leave_egl_out_of_this_process() {
    const char* wanted = std::getenv("BRUMETA_UI_EGL");
    if ((wanted != nullptr && std::string(wanted) == "1") || std::getenv(vendor_list) != nullptr ||
        std::getenv("__EGL_VENDOR_LIBRARY_DIRS") != nullptr) {
        return;
    }
    const std::string last = marker_text();
    if (last == "trying" || last == "failed") {
        if (last == "trying") {
            std::fputs("[brumeta] l'avvio precedente senza EGL nell'interfaccia non e' riuscito: "
                       "da ora l'interfaccia usa EGL\n",
                       stderr);
            write_marker("failed");
        }
        return;
    }
    write_marker("trying");
    // libglvnd reads the list once, on the first EGL call; a file with no vendor in it leaves
    // EGL without a driver, which WebKit's UI side takes as "no GL".
    setenv(vendor_list, "/dev/null", 1);
    setenv("GDK_GL", "disable", 1);
    setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    hidden = true;
}

void ui_egl_settled() {
    if (!hidden) {
        return;
    }
    hidden = false;
    // WebKit makes its first EGL call here only after the web process was spawned, which must
    // not inherit the empty list: make that first call now. libEGL is already loaded, with WebKit.
    if (void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_NOLOAD)) {
        using GetDisplay = void* (*)(void*);
        if (auto get_display = reinterpret_cast<GetDisplay>(dlsym(egl, "eglGetDisplay"))) {
            (void)get_display(nullptr);
        }
        dlclose(egl);
    }
    // Other threads run by now; glibc never frees what unsetenv drops, so a getenv racing with
    // it reads valid memory, and none of them looks at this variable.
    unsetenv(vendor_list);
    unsetenv("GDK_GL");
    std::error_code ignored;
    std::filesystem::remove(marker(), ignored);
}

} // namespace brumeta::platform::linux_desktop
