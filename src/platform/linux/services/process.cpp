// Processes through /proc and signals: liveness with signal 0, identity by comparing the
// executables behind /proc/<pid>/exe, termination with SIGTERM.
#include <pthread.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/process.hpp"

namespace brumeta::platform::process {

std::uint32_t current_pid() {
    return static_cast<std::uint32_t>(::getpid());
}

bool is_alive(std::uint32_t pid) {
    if (pid == 0 || pid > static_cast<std::uint32_t>(INT32_MAX)) {
        return false; // 0 and negative values would address process groups
    }
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

bool is_same_executable(std::uint32_t pid) {
    if (pid == 0 || pid > static_cast<std::uint32_t>(INT32_MAX)) {
        return false;
    }
    // Same inode on the same device: robust against the path text of a replaced binary.
    struct stat theirs {};
    struct stat ours {};
    const std::string path = "/proc/" + std::to_string(pid) + "/exe";
    if (::stat(path.c_str(), &theirs) != 0 || ::stat("/proc/self/exe", &ours) != 0) {
        return false;
    }
    return theirs.st_dev == ours.st_dev && theirs.st_ino == ours.st_ino;
}

void terminate(std::uint32_t pid) {
    if (pid == 0 || pid > static_cast<std::uint32_t>(INT32_MAX)) {
        return;
    }
    ::kill(static_cast<pid_t>(pid), SIGTERM);
}

void name_current_thread(const char* name) {
    char kept[16] = {};
    std::strncpy(kept, name, sizeof kept - 1);
    pthread_setname_np(pthread_self(), kept);
}

} // namespace brumeta::platform::process
