// Other processes: liveness, identity, termination.
#pragma once

#include <cstdint>

namespace brumeta::platform::process {

std::uint32_t current_pid();
bool is_alive(std::uint32_t pid);
// True when `pid` runs the same executable as this process.
bool is_same_executable(std::uint32_t pid);
// Asks the process to end (the default termination signal); does not wait.
void terminate(std::uint32_t pid);
// Names the calling thread for tools that list threads (at most 15 bytes are kept).
void name_current_thread(const char* name);

} // namespace brumeta::platform::process
