#include "db/data_dir.hpp"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <system_error>

#include "platform/paths.hpp"

namespace brumeta::db {

std::expected<std::filesystem::path, std::string> app_data_dir() {
    auto base = platform::paths::user_config_dir();
    if (!base) {
        return std::unexpected(base.error());
    }
    return *base / bundle_identifier;
}

std::expected<void, std::string> create_data_dir(const std::filesystem::path& given) {
    // "…/data/" names the same folder as "…/data": make that folder the private one.
    auto dir = given.lexically_normal();
    if (!dir.has_filename() && dir.has_parent_path()) {
        dir = dir.parent_path();
    }
    std::error_code ec;
    if (dir.has_parent_path()) {
        std::filesystem::create_directories(dir.parent_path(), ec);
        if (ec) {
            return std::unexpected(ec.message());
        }
    }
    if (::mkdir(dir.c_str(), 0700) != 0) {
        if (errno != EEXIST) {
            return std::unexpected(std::string(std::strerror(errno)));
        }
        if (!std::filesystem::is_directory(dir, ec)) {
            return std::unexpected(std::string(std::strerror(EEXIST)) + ": " + dir.string());
        }
    }
    return {};
}

namespace {
std::filesystem::path& in_use() {
    // Never destroyed: the clipboard poller reads it on its own thread, which may still be
    // polling while the process exits.
    static auto& dir = *new std::filesystem::path;
    return dir;
}
} // namespace

void set_data_dir_in_use(const std::filesystem::path& dir) {
    in_use() = dir;
}

const std::filesystem::path& data_dir_in_use() {
    return in_use();
}

} // namespace brumeta::db
