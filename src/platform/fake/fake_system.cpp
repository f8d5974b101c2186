// In-memory configuration directory and process table.
#include <mutex>
#include <set>

#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"
#include "platform/paths.hpp"
#include "platform/process.hpp"

namespace brumeta::platform {
namespace {

struct State {
    std::mutex mutex;
    std::optional<std::filesystem::path> config_dir =
        std::filesystem::path("/nonexistent/brumeta-fake-config");
    std::uint32_t current_pid = 4242;
    std::map<std::uint32_t, bool> running; // pid → runs our executable
    std::vector<std::uint32_t> terminated;
};

State& state() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& s = *new State;
    return s;
}

} // namespace

namespace fake::detail {
void reset_system() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.config_dir = std::filesystem::path("/nonexistent/brumeta-fake-config");
    s.current_pid = 4242;
    s.running.clear();
    s.terminated.clear();
}
} // namespace fake::detail

std::expected<std::filesystem::path, std::string> paths::user_config_dir() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (!s.config_dir) {
        return std::unexpected("nessuna cartella di configurazione per questo utente");
    }
    return *s.config_dir;
}

std::uint32_t process::current_pid() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.current_pid;
}

bool process::is_alive(std::uint32_t pid) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.running.contains(pid);
}

bool process::is_same_executable(std::uint32_t pid) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    auto it = s.running.find(pid);
    return it != s.running.end() && it->second;
}

void process::terminate(std::uint32_t pid) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.terminated.push_back(pid);
    s.running.erase(pid);
}

// Thread names only show in tools that list threads; the test host keeps them all the same.
void process::name_current_thread(const char* /*name*/) {}

namespace fake::paths {
void set_config_dir(std::optional<std::filesystem::path> dir) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.config_dir = std::move(dir);
}
} // namespace fake::paths

namespace fake::process {
void set_current_pid(std::uint32_t pid) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.current_pid = pid;
}
void add(std::uint32_t pid, bool ours) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.running[pid] = ours;
}
std::vector<std::uint32_t> terminated() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.terminated;
}
} // namespace fake::process

} // namespace brumeta::platform
