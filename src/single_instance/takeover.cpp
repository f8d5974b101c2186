#include "single_instance/takeover.hpp"

#include <fstream>
#include <sstream>
#include <string>

#include "platform/process.hpp"

namespace brumeta::single_instance {
namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

} // namespace

std::optional<std::uint32_t> parse_pid(std::string_view text) {
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_space(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

void takeover(const std::filesystem::path& data_dir) {
    const auto path = data_dir / pid_file_name;
    const auto self = platform::process::current_pid();
    if (auto text = read_file(path)) {
        if (auto pid = parse_pid(*text); pid && *pid != self) {
            if (platform::process::is_alive(*pid) && platform::process::is_same_executable(*pid)) {
                platform::process::terminate(*pid);
            }
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << self;
}

} // namespace brumeta::single_instance
