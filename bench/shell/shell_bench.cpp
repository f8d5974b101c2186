// Start-up time, idle memory and idle CPU of the brumeta shell beside bare GTK/WebKitGTK
// programs, on whatever X display and session bus it runs in (bench/shell/run gives it a
// private one). Usage: shell_bench <brumeta> <first_command_host> <bare_gtk_window>
// <bare_seven_views> <fake_sni_watcher> [timing runs]
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "process.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

long long now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// A child process with its standard output read line by line; its errors are dropped.
class Proc {
  public:
    explicit Proc(std::vector<std::string> argv, std::vector<std::string> env = {})
        : process_({.argv = std::move(argv),
                    .env = std::move(env),
                    .pipe_stdout = true,
                    .stderr_file = "/dev/null"}) {}

    pid_t pid() const { return process_.pid(); }

    // Forgets whatever is already waiting on the output (lines of earlier runs).
    void drain() {
        while (process_.read_line(300ms)) {
        }
    }

    // The next line that starts with `prefix`, or nothing after `timeout`.
    std::optional<std::string> line(const std::string& prefix, std::chrono::milliseconds timeout = 30s) {
        return process_.read_line_starting(prefix, timeout);
    }

  private:
    brumeta::test_process::Process process_;
};

std::vector<pid_t> tree(pid_t root) {
    std::map<pid_t, pid_t> parent;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string entry = e.path().filename();
        if (entry.empty() || entry.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(e.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto close = text.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(text.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        parent[std::atoi(e.path().filename().c_str())] = ppid;
    }
    std::vector<pid_t> out{root};
    for (std::size_t i = 0; i < out.size(); ++i) {
        for (const auto& [pid, pp] : parent) {
            if (pp == out[i]) {
                out.push_back(pid);
            }
        }
    }
    return out;
}

std::string name_of(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

struct Memory {
    double pss_mib = 0;
    double rss_mib = 0;
    std::map<std::string, double> pss_by_process;
    int web_processes = 0;
};

Memory memory_of(pid_t root) {
    Memory m;
    for (pid_t pid : tree(root)) {
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        for (std::string line; std::getline(rollup, line);) {
            std::istringstream fields(line);
            std::string key;
            long kb = 0;
            if (!(fields >> key >> kb)) {
                continue; // the header line names the range, not a size
            }
            if (key == "Pss:") {
                m.pss_mib += static_cast<double>(kb) / 1024.0;
                m.pss_by_process[name_of(pid)] += static_cast<double>(kb) / 1024.0;
            } else if (key == "Rss:") {
                m.rss_mib += static_cast<double>(kb) / 1024.0;
            }
        }
        m.web_processes += name_of(pid).rfind("WebKitWebProces", 0) == 0 ? 1 : 0;
    }
    return m;
}

long long cpu_ticks(pid_t root) {
    long long total = 0;
    for (pid_t pid : tree(root)) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto close = text.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(text.substr(close + 2));
        std::string field;
        long long utime = 0;
        long long stime = 0;
        for (int i = 3; i <= 13; ++i) {
            rest >> field;
        }
        rest >> utime >> stime;
        total += utime + stime;
    }
    return total;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string range(const std::vector<double>& v) {
    char text[96];
    std::snprintf(text, sizeof text, "%.1f [%.1f–%.1f]", median(v), *std::min_element(v.begin(), v.end()),
                  *std::max_element(v.begin(), v.end()));
    return text;
}

fs::path fresh_config() {
    static int n = 0;
    fs::path dir = fs::path(std::getenv("HOME")) /
                   ("bench-config-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    fs::create_directories(dir);
    return dir;
}

void enable_all_modules(const fs::path& config) {
    sqlite3* db = nullptr;
    sqlite3_open((config / "com.mirapo.brumeta" / "brumeta.sqlite3").c_str(), &db);
    for (const char* id : {"window_manager", "launcher", "clipboard_manager", "snippet_manager", "shelf",
                           "quick_task_capture", "pomodoro_timer", "emoji_picker", "dev_scratchpad"}) {
        const std::string sql = std::string("INSERT INTO module_state (module_id, enabled) VALUES ('") + id +
                                "', 1) ON CONFLICT(module_id) DO UPDATE SET enabled = 1";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr,
                     "usage: %s brumeta first_command_host bare_gtk_window bare_seven_views watcher [runs]\n",
                     argv[0]);
        return 2;
    }
    const std::string brumeta = argv[1], host = argv[2], bare_window = argv[3], bare_views = argv[4];
    const int runs = argc > 6 ? std::atoi(argv[6]) : 5;
    Proc watcher({argv[5]});
    if (!watcher.line("ready", 10s)) {
        std::fprintf(stderr, "no tray watcher\n");
        return 1;
    }

    // Start-up, interleaved so drift on a shared machine hits every variant alike. The app
    // starts as it usually does, with its database already there (one start made it).
    const auto config = fresh_config();
    {
        Proc first({brumeta}, {"XDG_CONFIG_HOME=" + config.string()});
        watcher.line("registered");
    }
    std::vector<double> window_ms, tray_ms, setup_ms, command_ms;
    for (int r = 0; r < runs; ++r) {
        {
            const auto t0 = now_ns();
            Proc bare({bare_window});
            if (bare.line("mapped")) {
                window_ms.push_back(static_cast<double>(now_ns() - t0) / 1e6);
            }
        }
        {
            watcher.drain();
            const auto t0 = now_ns();
            Proc app({brumeta}, {"XDG_CONFIG_HOME=" + config.string()});
            if (watcher.line("registered")) {
                tray_ms.push_back(static_cast<double>(now_ns() - t0) / 1e6);
            }
        }
        {
            const auto t0 = now_ns();
            Proc app({host, std::to_string(t0)}, {"XDG_CONFIG_HOME=" + config.string()});
            if (auto setup = app.line("setup")) {
                setup_ms.push_back(std::atof(setup->c_str() + 6));
            }
            if (auto first = app.line("first-command")) {
                command_ms.push_back(std::atof(first->c_str() + 14));
            }
        }
    }
    std::printf("## Start-up, ms from spawn (median [min–max] of %d)\n", runs);
    std::printf("bare GTK window mapped          %s\n", range(window_ms).c_str());
    std::printf("brumeta tray registered         %s\n", range(tray_ms).c_str());
    std::printf("brumeta setup done              %s\n", range(setup_ms).c_str());
    std::printf("brumeta first command answered  %s  (settings shown right after setup)\n",
                range(command_ms).c_str());
    std::printf("tray / bare window              %.2f\n\n", median(tray_ms) / median(window_ms));
    std::fflush(stdout);

    // Idle memory after 5 s with every window hidden.
    std::vector<double> app_pss, app_rss, bare_pss, bare_rss;
    Memory last_app, last_bare;
    for (int r = 0; r < 3; ++r) {
        {
            watcher.drain();
            Proc app({brumeta}, {"XDG_CONFIG_HOME=" + config.string()});
            watcher.line("registered");
            std::this_thread::sleep_for(5s);
            last_app = memory_of(app.pid());
            app_pss.push_back(last_app.pss_mib);
            app_rss.push_back(last_app.rss_mib);
        }
        {
            Proc bare({bare_views});
            bare.line("ready");
            std::this_thread::sleep_for(5s);
            last_bare = memory_of(bare.pid());
            bare_pss.push_back(last_bare.pss_mib);
            bare_rss.push_back(last_bare.rss_mib);
        }
    }
    std::printf("## Idle memory after 5 s, all windows hidden, MiB (median [min–max] of 3)\n");
    std::printf("brumeta + WebKit processes      PSS %s  RSS %s  web processes %d\n", range(app_pss).c_str(),
                range(app_rss).c_str(), last_app.web_processes);
    std::printf("bare seven-view WebKitGTK       PSS %s  RSS %s  web processes %d\n", range(bare_pss).c_str(),
                range(bare_rss).c_str(), last_bare.web_processes);
    std::printf("PSS brumeta / bare              %.3f\n", median(app_pss) / median(bare_pss));
    for (const auto& [name, pss] : last_app.pss_by_process) {
        std::printf("  brumeta tree: %-18s PSS %.1f\n", name.c_str(), pss);
    }
    for (const auto& [name, pss] : last_bare.pss_by_process) {
        std::printf("  bare tree:    %-18s PSS %.1f\n", name.c_str(), pss);
    }
    std::printf("\n");
    std::fflush(stdout);

    // Idle CPU over 60 s with all nine modules on.
    enable_all_modules(config);
    Proc app({brumeta}, {"XDG_CONFIG_HOME=" + config.string()});
    watcher.line("registered");
    std::this_thread::sleep_for(5s);
    const long long before = cpu_ticks(app.pid());
    std::this_thread::sleep_for(60s);
    const long long after = cpu_ticks(app.pid());
    const double seconds = static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("## Idle CPU over 60 s, all modules on\n");
    std::printf("brumeta + WebKit processes      %.2f s of CPU = %.2f %% of one core\n", seconds,
                seconds / 60.0 * 100.0);
    return 0;
}
