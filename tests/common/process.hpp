// Child processes for tests and benchmarks: spawned without a shell, with optional pipes to
// their standard input and output, environment changes, line reads with a timeout, and a wait
// that gives up. A process still running when its object goes away is stopped and reaped.
#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace brumeta::test_process {

struct Options {
    std::vector<std::string> argv; // argv[0] is looked up in PATH when it has no slash
    // "NAME=value" sets a variable, "NAME=" removes it; the rest of the environment is inherited.
    std::vector<std::string> env;
    bool pipe_stdin = false;
    bool pipe_stdout = false; // otherwise inherited
    // Standard error goes to this file (created or truncated); otherwise inherited.
    std::optional<std::filesystem::path> stderr_file;
    int stop_signal = SIGTERM; // sent by the destructor to a process still running
};

class Process {
  public:
    explicit Process(Options options);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Why it did not start.
    const std::string& error() const { return error_; }

    // Writes everything to its standard input; false once it stopped reading.
    bool write(std::string_view data);
    void close_stdin();

    // The next line of its standard output without the newline; nothing when the output ended
    // (see at_end()) or nothing came within `timeout`.
    std::optional<std::string> read_line(std::chrono::milliseconds timeout);
    // The next line that starts with `prefix`, skipping the others.
    std::optional<std::string> read_line_starting(std::string_view prefix, std::chrono::milliseconds timeout);
    bool at_end() const { return at_end_; }
    // What was read after the last complete line.
    const std::string& pending() const { return buffer_; }

    // The exit code (128 + signal when a signal ended it) once it has ended within `timeout`.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    void signal(int sig) const;

  private:
    pid_t pid_ = -1;
    int stop_signal_ = SIGTERM;
    int in_ = -1;
    int out_ = -1;
    bool at_end_ = false;
    std::optional<int> status_;
    std::string buffer_;
    std::string error_;
};

// Runs a program to its end; its exit code, or -1 when it could not start.
int run(const std::vector<std::string>& argv);

// Runs a program to its end and returns what it printed on standard output.
std::string output_of(const std::vector<std::string>& argv);

// A memory figure of a running process in KiB from /proc/PID/status: "VmRSS" (now) or "VmHWM"
// (the most it has held); nothing once it has gone.
std::optional<long> memory_kib(pid_t pid, std::string_view field);

} // namespace brumeta::test_process
