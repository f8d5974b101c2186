// The walk uses opendir/readdir directly: the entry type from readdir saves a stat per entry,
// and the rebuild runs synchronously on the main thread.
#include "launcher/files.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>

#include "launcher/name_index.hpp"
#include "launcher/text.hpp"

namespace brumeta::launcher::files {
namespace {

NameIndex<FileEntry>& INDEX() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& index = *new NameIndex<FileEntry>;
    return index;
}

constexpr std::array<std::string_view, 11> skipped{
    ".git",   "dist",   ".npm",    "build",   ".cache",       "target",
    ".Trash", ".cargo", "Library", ".rustup", "node_modules",
};

bool is_skipped(std::string_view name) {
    for (const auto s : skipped) {
        if (s == name) {
            return true;
        }
    }
    return false;
}

bool is_directory(const std::string& path, unsigned char type) {
    if (type == DT_DIR) {
        return true;
    }
    if (type != DT_LNK && type != DT_UNKNOWN) {
        return false;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool has_invalid_utf8(std::string_view s) {
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return text::valid_utf8(s) != s;
        }
    }
    return false;
}

} // namespace

void walk(const std::string& folder, int depth, std::vector<FileEntry>& list) {
    if (depth > max_depth || list.size() >= max_entries) {
        return;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const std::string prefix = !folder.empty() && folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        if (list.size() >= max_entries) {
            continue;
        }
        const std::string_view name(entry->d_name);
        if (name.empty() || name.front() == '.' || is_skipped(name)) {
            continue;
        }
        std::string path = prefix;
        path += name;
        const bool dir_entry = is_directory(path, entry->d_type);
        if (has_invalid_utf8(path)) {
            list.push_back(
                {.name = text::valid_utf8(name), .path = text::valid_utf8(path), .is_dir = dir_entry});
        } else if (dir_entry) {
            list.push_back({.name = std::string(name), .path = path, .is_dir = true});
        } else {
            list.push_back({.name = std::string(name), .path = std::move(path), .is_dir = false});
            continue;
        }
        if (dir_entry) {
            walk(path, depth + 1, list);
        }
    }
    ::closedir(dir);
}

void reindex() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || has_invalid_utf8(home)) {
        return;
    }
    std::vector<FileEntry> list;
    list.reserve(max_entries);
    walk(home, 0, list);
    INDEX().replace(std::move(list));
}

std::vector<FileEntry> search(std::string_view query) {
    return INDEX().search(query, max_results);
}

void reset_for_tests() {
    INDEX().replace({});
}

} // namespace brumeta::launcher::files
