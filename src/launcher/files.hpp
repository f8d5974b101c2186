// The file index: files and folders of the home folder in memory, searched by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brumeta::launcher::files {

struct FileEntry {
    std::string name; // last path component
    std::string path;
    bool is_dir; // following symbolic links
};

constexpr std::size_t max_entries = 20000;
constexpr int max_depth = 4; // the home folder is depth 0
constexpr std::size_t max_results = 8;

// Appends the entries of `folder` (at `depth`) and of its subfolders, depth-first, parent
// before children, leaving out hidden entries and bulky build and system folders.
void walk(const std::string& folder, int depth, std::vector<FileEntry>& list);

// Rebuilds the index from $HOME (left as it was when HOME is missing). Walks outside the lock.
void reindex();

// Up to 8 entries whose name contains the query in any letter case, in walk order.
std::vector<FileEntry> search(std::string_view query);

// Empties the index (tests).
void reset_for_tests();

} // namespace brumeta::launcher::files
