// Bytes written into pipes without blocking, for a thread that has other work: each write goes
// on as its pipe takes the bytes and ends when all are written, when the reader has gone, or
// when the reader stopped reading for too long.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>

namespace brumeta::platform::linux_desktop {

class PipeWrites {
  public:
    PipeWrites() = default;
    ~PipeWrites();
    PipeWrites(const PipeWrites&) = delete;
    PipeWrites& operator=(const PipeWrites&) = delete;

    // Writes `bytes` into `fd` and closes it; the fd is ours from now on.
    void start(int fd, std::shared_ptr<const std::string> bytes);

    // A pollfd asking for room to write, for each write under way.
    void add_poll_fds(std::vector<pollfd>& fds) const;
    // Goes on with the writes whose pipes poll() found ready (looked up by fd in `fds`), and
    // ends the finished, the failed and the late ones.
    void progress(const std::vector<pollfd>& fds);
    // Milliseconds until the nearest write is late, for poll(); -1 without writes.
    int poll_timeout_ms() const;

  private:
    using Clock = std::chrono::steady_clock;
    struct Write {
        int fd = -1;
        std::shared_ptr<const std::string> bytes;
        std::size_t written = 0;
        Clock::time_point late_at;
    };
    // Writes what the pipe takes now; false once the write is over (done or failed).
    static bool write_some(Write& write);

    std::vector<Write> writes_;
};

} // namespace brumeta::platform::linux_desktop
