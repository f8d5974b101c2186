#include "devhost_client.hpp"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace brumeta::test {

std::string& devhost_program() {
    static std::string path;
    return path;
}

Devhost::Devhost(const std::filesystem::path& data_dir, const std::filesystem::path& stderr_file) {
    int to_child[2];
    int from_child[2];
    if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = devhost_program();
    std::string dir = data_dir.string();
    char* argv[] = {program.data(), dir.data(), nullptr};
    const int rc = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(to_child[0]);
    ::close(from_child[1]);
    in_ = to_child[1];
    out_ = from_child[0];
    if (rc != 0) {
        pid_ = -1;
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(rc);
    }
}

Devhost::~Devhost() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (in_ >= 0) {
        ::close(in_);
    }
    if (out_ >= 0) {
        ::close(out_);
    }
}

void Devhost::send_line(const std::string& line) {
    const std::string data = line + "\n";
    std::size_t written = 0;
    while (written < data.size()) {
        const auto n = ::write(in_, data.data() + written, data.size() - written);
        if (n <= 0) {
            ADD_FAILURE() << "the devhost stopped reading";
            return;
        }
        written += static_cast<std::size_t>(n);
    }
}

std::optional<Json> Devhost::read_line(std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            const std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            auto parsed = Json::parse(line, nullptr, false);
            EXPECT_FALSE(parsed.is_discarded()) << "not a JSON line: " << line;
            return parsed;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ADD_FAILURE() << "no line from the devhost in time";
            return std::nullopt;
        }
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char chunk[4096];
        const auto n = ::read(out_, chunk, sizeof chunk);
        if (n <= 0) {
            EXPECT_EQ(buffer_, "") << "output ended in the middle of a line";
            return std::nullopt;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::vector<Json> Devhost::request(const std::string& cmd, const Json& args) {
    const auto id = next_id_++;
    send_line(Json{{"id", id}, {"cmd", cmd}, {"args", args}}.dump());
    std::vector<Json> lines;
    while (auto line = read_line()) {
        lines.push_back(*line);
        if (line->is_object() && line->contains("id") && (*line)["id"] == id) {
            return lines;
        }
    }
    ADD_FAILURE() << cmd << " got no answer";
    return lines;
}

Json Devhost::ok(const std::string& cmd, const Json& args) {
    auto lines = request(cmd, args);
    if (lines.size() != 1 || !lines.back().contains("ok")) {
        ADD_FAILURE() << cmd << " " << args.dump() << " answered: " << Json(lines).dump();
        return {};
    }
    return lines.back()["ok"];
}

std::string Devhost::error(const std::string& cmd, const Json& args) {
    auto lines = request(cmd, args);
    if (lines.size() != 1 || !lines.back().contains("error") || !lines.back()["error"].is_string()) {
        ADD_FAILURE() << cmd << " " << args.dump() << " answered: " << Json(lines).dump();
        return {};
    }
    return lines.back()["error"].get<std::string>();
}

int Devhost::wait_exit() {
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
    }
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ > 0) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
        } else if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the devhost did not end";
            break;
        } else {
            ::usleep(10000);
        }
    }
    return status;
}

} // namespace brumeta::test
