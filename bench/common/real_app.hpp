// What the benchmarks of the real app share: child processes read line by line, the process
// tree of a program with its WebKit helpers, its memory and CPU time, a scratch configuration
// directory with modules switched on, and the summary figures.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "process.hpp"

namespace brumeta::bench {

long long now_ns();

// A child process with its standard output read line by line; its errors are dropped.
class Proc {
  public:
    explicit Proc(std::vector<std::string> argv, std::vector<std::string> env = {});

    pid_t pid() const { return process_.pid(); }
    // Forgets whatever is already waiting on the output (lines of earlier runs).
    void drain();
    // The next line that starts with `prefix`, or nothing after `timeout`.
    std::optional<std::string> line(const std::string& prefix,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(30));
    std::optional<int> wait(std::chrono::milliseconds timeout) { return process_.wait(timeout); }

  private:
    test_process::Process process_;
};

// The process and all its descendants.
std::vector<pid_t> tree(pid_t root);
std::string name_of(pid_t pid);

struct Memory {
    double pss_mib = 0;
    double rss_mib = 0;
    std::map<std::string, double> pss_by_process;
    int web_processes = 0;
};
Memory memory_of(pid_t root);
// How many WebKit web processes run below `root`.
int web_processes(pid_t root);

// CPU time used so far by the process tree, in nanoseconds (scheduler accounting, not ticks).
long long cpu_ns(pid_t root);
// CPU time used so far by each thread of one process, in nanoseconds, summed by thread name.
std::map<std::string, long long> cpu_ns_by_thread(pid_t pid);

double median(std::vector<double> v);
double percentile(std::vector<double> v, double p);
// "median [min–max]" with one decimal.
std::string range(const std::vector<double>& v);

// An empty configuration directory under HOME for one app's data.
std::filesystem::path fresh_config();
std::filesystem::path database_of(const std::filesystem::path& config);
// Switches modules on (or off) in the app's database; the app must not be running.
void set_modules(const std::filesystem::path& config, const std::vector<std::string>& ids, bool enabled);
// Writes a setting row.
void set_setting(const std::filesystem::path& config, const std::string& key, const std::string& value);
const std::vector<std::string>& all_module_ids();

// Starts the stand-in for the desktop panel's StatusNotifierWatcher and waits until it serves;
// null (with a message) when it does not.
std::unique_ptr<Proc> start_tray_watcher(const std::string& program);

// Starts the app once so that it creates its database, then lets it go.
void create_database(const std::string& brumeta, const std::filesystem::path& config, Proc& watcher);
// A fresh configuration directory with the app's database in it and these modules on.
std::filesystem::path config_with_modules(const std::string& brumeta, Proc& watcher,
                                          const std::vector<std::string>& ids);

} // namespace brumeta::bench
