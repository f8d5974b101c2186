// Tasks go to Taskwarrior, started as a program (no shell) with the title as the one argument
// after "--", so words such as "due:x" or "+tag" stay text. It gets the environment every
// program the app starts gets (web_process_environment.hpp); TASKRC and TASKDATA are inherited;
// when the rc file they point to (or ~/.taskrc) is missing, the child gets TASKRC=/dev/null:
// Taskwarrior would otherwise ask to create one, or write a sample into the home folder.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/linux/services/web_process_environment.hpp"
#include "platform/task_store.hpp"

namespace brumeta::platform::task_store {
namespace {

constexpr const char* program = "task";
// A task store that hangs (a hook waiting for input, a locked file) is given up on; the command
// that waits for it runs off the UI loop meanwhile.
constexpr auto time_limit = std::chrono::seconds(30);

bool rc_file_exists() {
    const char* rc = std::getenv("TASKRC");
    std::filesystem::path path;
    if (rc != nullptr && *rc != '\0') {
        path = rc;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        path = std::filesystem::path(home) / ".taskrc";
    } else {
        return false;
    }
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::vector<std::string> child_environment() {
    std::vector<std::string> env;
    const bool keep_rc = rc_file_exists();
    for (auto& entry : linux_desktop::launched_program_environment()) {
        if (!keep_rc && entry.starts_with("TASKRC=")) {
            continue;
        }
        env.push_back(std::move(entry));
    }
    if (!keep_rc) {
        env.emplace_back("TASKRC=/dev/null");
    }
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    out.reserve(texts.size() + 1);
    for (auto& text : texts) {
        out.push_back(text.data());
    }
    out.push_back(nullptr);
    return out;
}

} // namespace

std::string destination() {
    return "Taskwarrior";
}

std::expected<void, std::string> add(const std::string& title) {
    std::vector<std::string> args{program, "rc.confirmation=off", "rc.verbose=nothing", "add", "--", title};
    std::vector<std::string> env = child_environment();
    auto argv = pointers(args);
    auto envp = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Nothing to answer a prompt with, and nothing of its chatter on our standard error.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return std::unexpected(std::string("impossibile avviare ") + program + ": " + std::strerror(spawned));
    }

    const auto deadline = std::chrono::steady_clock::now() + time_limit;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            return std::unexpected(std::string(program) + ": " + std::strerror(errno));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::unexpected(std::string(program) + " non ha risposto entro 30 secondi");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFSIGNALED(status)) {
        return std::unexpected(std::string(program) + " è stato interrotto prima di finire (segnale " +
                               std::to_string(WTERMSIG(status)) + "): il task non è stato aggiunto");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::unexpected(std::string(program) + " ha restituito un errore");
    }
    return {};
}

} // namespace brumeta::platform::task_store
