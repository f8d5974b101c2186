// Sway's IPC framing: the magic "i3-ipc", the payload's length and the message type as native
// 32-bit integers, then the payload; the reply is framed the same way.
#include "platform/linux/sway_ipc.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace brumeta::platform::linux_desktop::sway_ipc {
namespace {

constexpr char magic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr int answer_timeout_ms = 3000;
constexpr std::uint32_t largest_reply = 64U * 1024 * 1024;

const char* socket_path() {
    const char* path = std::getenv("SWAYSOCK");
    return path != nullptr && *path != '\0' ? path : nullptr;
}

bool send_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool receive_all(int fd, char* data, std::size_t size) {
    while (size > 0) {
        pollfd readable{.fd = fd, .events = POLLIN, .revents = 0};
        if (poll(&readable, 1, answer_timeout_ms) <= 0) {
            return false;
        }
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> exchange(int fd, std::uint32_t type, const std::string& payload) {
    char header[sizeof magic + 8];
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::memcpy(header, magic, sizeof magic);
    std::memcpy(header + sizeof magic, &length, 4);
    std::memcpy(header + sizeof magic + 4, &type, 4);
    if (!send_all(fd, header, sizeof header) || !send_all(fd, payload.data(), payload.size()) ||
        !receive_all(fd, header, sizeof header) || std::memcmp(header, magic, sizeof magic) != 0) {
        return std::nullopt;
    }
    std::uint32_t reply_length = 0;
    std::memcpy(&reply_length, header + sizeof magic, 4);
    if (reply_length > largest_reply) {
        return std::nullopt;
    }
    std::string reply(reply_length, '\0');
    if (!receive_all(fd, reply.data(), reply.size())) {
        return std::nullopt;
    }
    return reply;
}

const nlohmann::json* focused_in(const nlohmann::json& node) {
    if (node.value("focused", false)) {
        return &node;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        if (auto it = node.find(children); it != node.end() && it->is_array()) {
            for (const auto& child : *it) {
                if (const auto* found = focused_in(child)) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

} // namespace

bool available() {
    return socket_path() != nullptr;
}

std::optional<nlohmann::json> request(std::uint32_t type, const std::string& payload) {
    const char* path = socket_path();
    sockaddr_un address{};
    if (path == nullptr || std::strlen(path) >= sizeof address.sun_path) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> reply;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        reply = exchange(fd, type, payload);
    }
    close(fd);
    if (!reply) {
        return std::nullopt;
    }
    auto parsed = nlohmann::json::parse(*reply, nullptr, false);
    return parsed.is_discarded() ? std::nullopt : std::optional<nlohmann::json>(std::move(parsed));
}

std::optional<std::string> focused_app_id() {
    const auto tree = request(get_tree);
    const nlohmann::json* focused = tree ? focused_in(*tree) : nullptr;
    if (focused == nullptr) {
        return std::nullopt;
    }
    if (auto app_id = focused->find("app_id"); app_id != focused->end() && app_id->is_string()) {
        return app_id->get<std::string>();
    }
    const auto properties = focused->find("window_properties");
    if (properties != focused->end() && properties->is_object()) {
        if (auto cls = properties->find("class"); cls != properties->end() && cls->is_string()) {
            return cls->get<std::string>();
        }
    }
    return std::nullopt;
}

} // namespace brumeta::platform::linux_desktop::sway_ipc
