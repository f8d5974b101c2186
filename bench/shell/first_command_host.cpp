// brumeta's own start-up and dispatcher on the Linux shell, timed from the outside: the
// settings window is shown as soon as setup is done, and the moment its view's first command
// has been answered is printed as "first-command <ms>", counted from the monotonic time given
// as the first argument (taken by the launcher just before it started this process).
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/startup.hpp"
#include "platform/shell.hpp"
#include "windows/windows.hpp"

namespace {

double ms_since(long long start_ns) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec * 1000000000LL + now.tv_nsec - start_ns) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const long long start = std::atoll(argv[1]);
    namespace shell = brumeta::platform::shell;
    auto callbacks = brumeta::app::shell_callbacks({});
    auto setup = callbacks.setup;
    callbacks.setup = [setup, start]() -> std::expected<void, std::string> {
        auto done = setup();
        std::printf("setup %.1f\n", ms_since(start));
        std::fflush(stdout);
        brumeta::windows::show_settings();
        return done;
    };
    auto dispatch = callbacks.dispatch;
    callbacks.dispatch = [dispatch, start, answered = false](const std::string& command,
                                                             const shell::Json& args,
                                                             shell::Answer answer) mutable {
        dispatch(command, args, std::move(answer));
        if (!answered) {
            answered = true;
            std::printf("first-command %.1f %s\n", ms_since(start), command.c_str());
            std::fflush(stdout);
        }
    };
    return shell::run(brumeta::windows::table(), callbacks);
}
