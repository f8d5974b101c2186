// macOS: application bundles listed one level deep in the system and user application
// folders. An entry counts when its extension is exactly "app", folder or not; its stem is the
// name. Built with the macOS platform only.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/applications.hpp"

namespace brumeta::platform::applications {
namespace {

bool valid_utf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        if (c < 0x80) {
            n = 1;
        } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            n = 3;
        } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
            n = 4;
        } else {
            return false;
        }
        if (i + n > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += n;
    }
    return true;
}

} // namespace

std::vector<Application> installed() {
    std::vector<std::string> roots{"/Applications", "/System/Applications", "/System/Applications/Utilities"};
    if (const char* home = std::getenv("HOME"); home != nullptr && valid_utf8(home)) {
        roots.push_back(std::string(home) + "/Applications");
    }
    std::vector<Application> out;
    for (const auto& root : roots) {
        std::error_code ec;
        std::filesystem::directory_iterator it(root, ec);
        for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            const auto& path = it->path();
            if (path.extension() != ".app") {
                continue;
            }
            const std::string stem = path.stem().string();
            if (!valid_utf8(stem)) {
                continue;
            }
            out.push_back({.name = stem, .path = path.string()});
        }
    }
    return out;
}

} // namespace brumeta::platform::applications
