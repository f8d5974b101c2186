#include "platform/linux/services/web_process_environment.hpp"

#include <cstdlib>
#include <string_view>

extern char** environ;

namespace brumeta::platform::linux_desktop {
namespace {

// A literal, so .data() is a C string for getenv and setenv.
constexpr char optimising_jit_name[] = "JSC_useDFGJIT";
constexpr std::string_view optimising_jit = optimising_jit_name;

// Set once at start, before any other thread exists; read when the app launches a program.
bool set_here = false;

bool web_process_only(std::string_view entry) {
    return set_here && entry.starts_with(optimising_jit) && entry.size() > optimising_jit.size() &&
           entry[optimising_jit.size()] == '=';
}

} // namespace

void prepare_web_process_environment() {
    if (std::getenv(optimising_jit_name) != nullptr) {
        return;
    }
    setenv(optimising_jit_name, "false", 1);
    set_here = true;
}

std::vector<std::string> launched_program_environment() {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!web_process_only(*entry)) {
            env.emplace_back(*entry);
        }
    }
    return env;
}

void keep_web_process_environment_out(GAppLaunchContext* context) {
    if (context != nullptr && set_here) {
        g_app_launch_context_unsetenv(context, optimising_jit_name);
    }
}

} // namespace brumeta::platform::linux_desktop
