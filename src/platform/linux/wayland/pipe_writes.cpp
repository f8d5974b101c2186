#include "platform/linux/wayland/pipe_writes.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace brumeta::platform::linux_desktop {
namespace {

// A reader that takes nothing for this long has given up (or hangs): its write is dropped.
constexpr std::chrono::seconds reader_patience{10};

// A write to a pipe whose reader has gone raises SIGPIPE on the writing thread. The thread
// blocks it (see the caller); a raised one stays pending, and is taken here so it never
// reaches the process once unblocked.
void take_pending_sigpipe() {
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    const timespec now{0, 0};
    while (sigtimedwait(&pipe_only, nullptr, &now) == SIGPIPE) {
    }
}

} // namespace

PipeWrites::~PipeWrites() {
    for (auto& write : writes_) {
        close(write.fd);
    }
}

void PipeWrites::start(int fd, std::shared_ptr<const std::string> bytes) {
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    Write write{.fd = fd, .bytes = std::move(bytes), .written = 0, .late_at = Clock::now() + reader_patience};
    if (write_some(write)) {
        writes_.push_back(std::move(write));
    } else {
        close(fd);
    }
}

bool PipeWrites::write_some(Write& write) {
    while (write.written < write.bytes->size()) {
        const ssize_t n =
            ::write(write.fd, write.bytes->data() + write.written, write.bytes->size() - write.written);
        if (n > 0) {
            write.written += static_cast<std::size_t>(n);
            write.late_at = Clock::now() + reader_patience;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            return true;
        }
        if (n < 0 && errno == EPIPE) {
            take_pending_sigpipe();
        }
        return false;
    }
    return false;
}

void PipeWrites::add_poll_fds(std::vector<pollfd>& fds) const {
    for (const auto& write : writes_) {
        fds.push_back({.fd = write.fd, .events = POLLOUT, .revents = 0});
    }
}

void PipeWrites::progress(const std::vector<pollfd>& fds) {
    const auto now = Clock::now();
    std::erase_if(writes_, [&](Write& write) {
        const auto ready = std::ranges::find_if(fds, [&](const pollfd& p) { return p.fd == write.fd; });
        bool going_on = now < write.late_at;
        if (going_on && ready != fds.end() && ready->revents != 0) {
            going_on = (ready->revents & POLLOUT) != 0 && write_some(write);
        }
        if (!going_on) {
            close(write.fd);
        }
        return !going_on;
    });
}

int PipeWrites::poll_timeout_ms() const {
    if (writes_.empty()) {
        return -1;
    }
    const auto nearest = std::ranges::min(writes_, {}, &Write::late_at).late_at;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nearest - Clock::now()).count();
    return static_cast<int>(std::max<long long>(wait, 0));
}

} // namespace brumeta::platform::linux_desktop
