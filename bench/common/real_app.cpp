#include "real_app.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include <sqlite3.h>
#include <unistd.h>

namespace brumeta::bench {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

long long now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

Proc::Proc(std::vector<std::string> argv, std::vector<std::string> env)
    : process_(
          {.argv = std::move(argv), .env = std::move(env), .pipe_stdout = true, .stderr_file = "/dev/null"}) {
}

void Proc::drain() {
    while (process_.read_line(300ms)) {
    }
}

std::optional<std::string> Proc::line(const std::string& prefix, std::chrono::milliseconds timeout) {
    return process_.read_line_starting(prefix, timeout);
}

namespace {

std::string read_all(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void exec_sql(const fs::path& config, const std::string& sql, const std::vector<std::string>& params) {
    sqlite3* db = nullptr;
    if (sqlite3_open(database_of(config).c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            for (std::size_t i = 0; i < params.size(); ++i) {
                sqlite3_bind_text(st, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
            }
            if (sqlite3_step(st) != SQLITE_DONE) {
                std::fprintf(stderr, "bench: %s: %s\n", sql.c_str(), sqlite3_errmsg(db));
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

} // namespace

std::vector<pid_t> tree(pid_t root) {
    std::map<pid_t, pid_t> parent;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string entry = e.path().filename();
        if (entry.empty() || entry.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string text = read_all(e.path() / "stat");
        const auto close = text.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(text.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        parent[std::atoi(entry.c_str())] = ppid;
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
    }
    m.web_processes = web_processes(root);
    return m;
}

int web_processes(pid_t root) {
    int n = 0;
    for (pid_t pid : tree(root)) {
        n += name_of(pid).rfind("WebKitWebProces", 0) == 0 ? 1 : 0;
    }
    return n;
}

long long cpu_ns(pid_t root) {
    long long total = 0;
    for (pid_t pid : tree(root)) {
        std::error_code ec;
        for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
            std::istringstream fields(read_all(task.path() / "schedstat"));
            long long on_cpu = 0;
            if (fields >> on_cpu) {
                total += on_cpu;
            }
        }
    }
    return total;
}

std::map<std::string, long long> cpu_ns_by_thread(pid_t pid) {
    std::map<std::string, long long> out;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::string name = read_all(task.path() / "comm");
        while (!name.empty() && name.back() == '\n') {
            name.pop_back();
        }
        std::istringstream fields(read_all(task.path() / "schedstat"));
        long long on_cpu = 0;
        if (fields >> on_cpu) {
            out[name] += on_cpu;
        }
    }
    return out;
}

double median(std::vector<double> v) {
    return percentile(std::move(v), 0.5);
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

std::string range(const std::vector<double>& v) {
    if (v.empty()) {
        return "no samples";
    }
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

fs::path database_of(const fs::path& config) {
    return config / "com.mirapo.brumeta" / "brumeta.sqlite3";
}

void set_modules(const fs::path& config, const std::vector<std::string>& ids, bool enabled) {
    for (const auto& id : ids) {
        exec_sql(config,
                 "INSERT INTO module_state (module_id, enabled) VALUES (?1, ?2) "
                 "ON CONFLICT(module_id) DO UPDATE SET enabled = excluded.enabled",
                 {id, enabled ? "1" : "0"});
    }
}

void set_setting(const fs::path& config, const std::string& key, const std::string& value) {
    exec_sql(config,
             "INSERT INTO app_settings (key, value) VALUES (?1, ?2) "
             "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
             {key, value});
}

const std::vector<std::string>& all_module_ids() {
    static const std::vector<std::string> ids{"window_manager",  "launcher",     "clipboard_manager",
                                              "snippet_manager", "shelf",        "quick_task_capture",
                                              "pomodoro_timer",  "emoji_picker", "dev_scratchpad"};
    return ids;
}

void create_database(const std::string& brumeta, const fs::path& config, Proc& watcher) {
    watcher.drain();
    Proc first({brumeta}, {"XDG_CONFIG_HOME=" + config.string()});
    watcher.line("registered");
}

fs::path config_with_modules(const std::string& brumeta, Proc& watcher, const std::vector<std::string>& ids) {
    const fs::path config = fresh_config();
    create_database(brumeta, config, watcher);
    set_modules(config, ids, true);
    return config;
}

std::unique_ptr<Proc> start_tray_watcher(const std::string& program) {
    auto watcher = std::make_unique<Proc>(std::vector<std::string>{program});
    if (!watcher->line("ready", 10s)) {
        std::fprintf(stderr, "no tray watcher\n");
        return nullptr;
    }
    return watcher;
}

} // namespace brumeta::bench
