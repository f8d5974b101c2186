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

bool hidden = false;  // the list is emptied, the web context not created yet
bool settled = false; // the web context was created without EGL; the marker is still there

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
    // "trying N": N starts in a row ended before WebKit had done its EGL set-up. One can be a
    // person quitting (or logging out) right after the start; a WebKit that cannot run without
    // EGL ends every start there.
    const std::string last = marker_text();
    if (last == "failed") {
        return;
    }
    const int unfinished = last.starts_with("trying ") ? std::atoi(last.c_str() + 7) : 0;
    if (unfinished >= 2) {
        std::fputs("[brumeta] gli ultimi avvii senza EGL nell'interfaccia non sono riusciti: "
                   "da ora l'interfaccia usa EGL\n",
                   stderr);
        write_marker("failed");
        return;
    }
    write_marker(("trying " + std::to_string(unfinished + 1)).c_str());
    // libglvnd reads the list once, on the first EGL call; a file with no vendor in it leaves
    // EGL without a driver, which WebKit's UI side takes as "no GL". GDK_GL keeps GTK from
    // opening GLX (the same driver) for its visuals.
    setenv(vendor_list, "/dev/null", 1);
    setenv("GDK_GL", "disable", 1);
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
    // WebKit sets up its side of EGL within moments of the web process's start; still alive a
    // few seconds later, this start has passed that point.
    settled = true;
    g_timeout_add_seconds(
        3,
        +[](gpointer) -> gboolean {
            ui_egl_survived();
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

void ui_egl_survived() {
    if (hidden || settled) {
        hidden = false;
        settled = false;
        std::error_code ignored;
        std::filesystem::remove(marker(), ignored);
    }
}

} // namespace brumeta::platform::linux_desktop
