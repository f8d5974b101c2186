#include "platform/linux/web_process_environment.hpp"

#include <cstdlib>

namespace brumeta::platform::linux_desktop {
namespace {

constexpr const char* optimising_jit = "JSC_useDFGJIT";

// Set once at start, before any other thread exists; read when the app launches a program.
bool set_here = false;

} // namespace

void prepare_web_process_environment() {
    if (std::getenv(optimising_jit) != nullptr) {
        return;
    }
    setenv(optimising_jit, "false", 1);
    set_here = true;
}

void keep_web_process_environment_out(GAppLaunchContext* context) {
    if (context != nullptr && set_here) {
        g_app_launch_context_unsetenv(context, optimising_jit);
    }
}

} // namespace brumeta::platform::linux_desktop
