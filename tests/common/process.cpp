#include "process.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace brumeta::test_process {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    for (const auto& change : changes) {
        const auto name = change.substr(0, change.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
        if (!change.ends_with('=')) {
            env.push_back(change);
        }
    }
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

int decode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

Process::Process(Options options) : stop_signal_(options.stop_signal) {
    int to_child[2] = {-1, -1};
    int from_child[2] = {-1, -1};
    if ((options.pipe_stdin && ::pipe2(to_child, O_CLOEXEC) != 0) ||
        (options.pipe_stdout && ::pipe2(from_child, O_CLOEXEC) != 0)) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.pipe_stdin) {
        posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    }
    if (options.pipe_stdout) {
        posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    }
    if (options.stderr_file) {
        posix_spawn_file_actions_addopen(&actions, 2, options.stderr_file->c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    auto env = environment_with(options.env);
    auto envp = pointers(env);
    auto argv = pointers(options.argv);
    const int rc = ::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    for (int fd : {to_child[0], from_child[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    in_ = to_child[1];
    out_ = from_child[0];
    if (rc != 0) {
        pid_ = -1;
        error_ = "cannot start " + options.argv.front() + ": " + std::strerror(rc);
    }
}

Process::~Process() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, stop_signal_);
        ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, out_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

bool Process::write(std::string_view data) {
    while (!data.empty()) {
        const auto n = ::write(in_, data.data(), data.size());
        if (n <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void Process::close_stdin() {
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
    }
}

std::optional<std::string> Process::read_line(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        if (at_end_ || out_ < 0) {
            return std::nullopt;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char chunk[4096];
        const auto n = ::read(out_, chunk, sizeof chunk);
        if (n <= 0) {
            at_end_ = true;
            continue;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> Process::read_line_starting(std::string_view prefix,
                                                       std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        auto line = read_line(std::max(left, std::chrono::milliseconds(0)));
        if (!line || line->starts_with(prefix)) {
            return line;
        }
    }
}

std::optional<int> Process::wait(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (pid_ > 0 && !status_) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = decode(status);
        } else if (Clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return status_;
}

void Process::signal(int sig) const {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, sig);
    }
}

int run(const std::vector<std::string>& argv) {
    Process p({.argv = argv});
    if (!p.started()) {
        return -1;
    }
    return p.wait(std::chrono::hours(1)).value_or(-1);
}

std::string output_of(const std::vector<std::string>& argv) {
    Process p({.argv = argv, .pipe_stdout = true});
    std::string out;
    while (auto line = p.read_line(std::chrono::hours(1))) {
        out += *line + "\n";
    }
    out += p.pending();
    p.wait(std::chrono::hours(1));
    return out;
}

std::optional<long> memory_kib(pid_t pid, std::string_view field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return std::nullopt;
}

} // namespace brumeta::test_process
