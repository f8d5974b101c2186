#include "platform/linux/shell/ui_without_egl.hpp"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <glib.h>

namespace brumeta::platform::linux_desktop {
namespace {

constexpr const char* vendor_list = "__EGL_VENDOR_LIBRARY_FILENAMES";
constexpr int crash_signals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGTRAP, SIGFPE};

bool hidden = false; // this start runs without EGL and has not yet got well past WebKit's set-up
std::string& marker_path() {
    static std::string& path = *new std::string;
    return path;
}
struct sigaction previous[std::size(crash_signals)];

std::string marker_text(const std::string& path) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

// A crash while WebKit sets up its side without EGL: noted for the next start, then the crash
// goes on as it would have (the handler is reset by the kernel before it runs).
void on_crash(int signal) {
    const int fd = ::open(marker_path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const char text[] = "failed\n";
        (void)!::write(fd, text, sizeof text - 1);
        ::close(fd);
    }
    ::raise(signal);
}

void watch_for_crashes() {
    struct sigaction action {};
    action.sa_handler = on_crash;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(crash_signals); ++i) {
        sigaction(crash_signals[i], &action, &previous[i]);
    }
}

void stop_watching_for_crashes() {
    for (std::size_t i = 0; i < std::size(crash_signals); ++i) {
        sigaction(crash_signals[i], &previous[i], nullptr);
    }
}

} // namespace

void leave_egl_out_of_this_process() {
    const char* wanted = std::getenv("BRUMETA_UI_EGL");
    if ((wanted != nullptr && std::string(wanted) == "1") || std::getenv(vendor_list) != nullptr ||
        std::getenv("__EGL_VENDOR_LIBRARY_DIRS") != nullptr) {
        return;
    }
    const auto folder = std::filesystem::path(g_get_user_cache_dir()) / "brumeta";
    marker_path() = (folder / "ui-without-egl").string();
    if (marker_text(marker_path()) == "failed") {
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    watch_for_crashes();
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
    // it reads valid memory, and none of them looks at these variables.
    unsetenv(vendor_list);
    unsetenv("GDK_GL");
    // WebKit sets up its side of EGL within moments of the web process's start.
    g_timeout_add_seconds(
        5,
        +[](gpointer) -> gboolean {
            ui_egl_survived();
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

void ui_egl_survived() {
    if (hidden) {
        hidden = false;
        stop_watching_for_crashes();
    }
}

} // namespace brumeta::platform::linux_desktop
