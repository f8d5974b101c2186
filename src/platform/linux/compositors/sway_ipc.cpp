// Sway's IPC framing: the magic "i3-ipc", the payload's length and the message type as native
// 32-bit integers, then the payload; the reply is framed the same way.
#include "platform/linux/compositors/sway_ipc.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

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

Rect rect_of(const nlohmann::json& node, const char* key) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_object()) {
        return {};
    }
    return {it->value("x", 0.0), it->value("y", 0.0), it->value("width", 0.0), it->value("height", 0.0)};
}

std::string app_id_of(const nlohmann::json& node) {
    if (auto app_id = node.find("app_id"); app_id != node.end() && app_id->is_string()) {
        return app_id->get<std::string>();
    }
    const auto properties = node.find("window_properties");
    if (properties != node.end() && properties->is_object()) {
        if (auto cls = properties->find("class"); cls != properties->end() && cls->is_string()) {
            return cls->get<std::string>();
        }
    }
    return {};
}

View view_of(const nlohmann::json& node, const Rect& usable_area) {
    View v;
    v.con_id = node.value("id", std::int64_t{0});
    if (auto pid = node.find("pid");
        pid != node.end() && pid->is_number_integer() && pid->get<std::int64_t>() > 0) {
        v.pid = static_cast<std::int32_t>(pid->get<std::int64_t>());
    }
    v.app_id = app_id_of(node);
    if (auto name = node.find("name"); name != node.end() && name->is_string()) {
        v.title = name->get<std::string>();
    }
    // The reply's rect leaves the title bar out; deco_rect is the title bar.
    const Rect rect = rect_of(node, "rect");
    const double title_bar = rect_of(node, "deco_rect").height;
    v.frame = {rect.x, rect.y - title_bar, rect.width, rect.height + title_bar};
    v.floating = node.value("type", std::string{}) == "floating_con";
    v.focused = node.value("focused", false);
    v.usable_area = usable_area;
    return v;
}

// Views are the nodes that carry the shell the window speaks (xdg_shell, xwayland).
bool is_view(const nlohmann::json& node) {
    return node.contains("shell");
}

void collect(const nlohmann::json& node, const Rect& usable_area, std::vector<View>& out) {
    const auto type = node.value("type", std::string{});
    if (type == "output" && node.value("name", std::string{}) == "__i3") {
        return; // the scratchpad's hidden windows are nobody's to snap or cycle to
    }
    const Rect area = type == "workspace" ? rect_of(node, "rect") : usable_area;
    if (is_view(node)) {
        out.push_back(view_of(node, area));
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        if (auto it = node.find(children); it != node.end() && it->is_array()) {
            for (const auto& child : *it) {
                collect(child, area, out);
            }
        }
    }
}

// The workspace holding the focused node, or the focused workspace itself.
const nlohmann::json* focused_workspace(const nlohmann::json& node, const nlohmann::json* workspace) {
    if (node.value("type", std::string{}) == "workspace") {
        workspace = &node;
    }
    if (node.value("focused", false)) {
        return workspace;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        if (auto it = node.find(children); it != node.end() && it->is_array()) {
            for (const auto& child : *it) {
                if (const auto* found = focused_workspace(child, workspace)) {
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

bool answers() {
    return available() && request(get_version).has_value();
}

std::optional<nlohmann::json> request(std::uint32_t type, const std::string& payload) {
    const char* path = socket_path();
    sockaddr_un address{};
    const std::string_view name = path != nullptr ? path : "";
    if (name.empty() || name.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    name.copy(address.sun_path, name.size());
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

std::vector<View> views(const nlohmann::json& tree) {
    std::vector<View> out;
    collect(tree, {}, out);
    return out;
}

std::optional<Rect> focused_usable_area(const nlohmann::json& tree) {
    if (const auto* workspace = focused_workspace(tree, nullptr)) {
        return rect_of(*workspace, "rect");
    }
    return std::nullopt;
}

std::optional<std::string> focused_app_id() {
    const auto tree = request(get_tree);
    if (!tree) {
        return std::nullopt;
    }
    for (auto& view : views(*tree)) {
        if (view.focused) {
            return view.app_id.empty() ? std::nullopt : std::optional<std::string>(std::move(view.app_id));
        }
    }
    return std::nullopt;
}

} // namespace brumeta::platform::linux_desktop::sway_ipc
