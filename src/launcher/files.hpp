// The file index: files and folders of the home folder in memory, searched by name.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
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

// Entries in walk order, packed into blocks of text: each path with its name folded once
// (text::fold) beside it, so a rebuild allocates almost nothing per entry and a search scans names only.
// The blocks are small enough to come from the heap rather than fresh pages of their own, so a
// rebuild reuses the memory the previous one gave back.
class Listing {
  public:
    // `path` is valid UTF-8; its last `name_size` bytes are the name.
    void add(std::string_view path, std::size_t name_size, bool is_dir);
    std::size_t size() const { return slots_.size(); }
    FileEntry entry(std::size_t i) const;
    std::string_view folded_name(std::size_t i) const;
    std::string_view path(std::size_t i) const;
    std::vector<FileEntry> entries() const;
    void reserve(std::size_t entries) { slots_.reserve(entries); }

  private:
    struct Slot {
        const char* path; // the folded name follows it
        std::uint32_t path_size;
        std::uint32_t name_size;
        std::uint32_t folded_size;
        bool is_dir;
    };
    static constexpr std::size_t block_size = std::size_t{32} * 1024;
    char* room_for(std::size_t size);

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t block_left_ = 0;
    char* block_next_ = nullptr;
    std::vector<Slot> slots_;
};

// The entries of `folder` and of its subfolders down to the depth limit, depth-first, parent
// before children, leaving out hidden entries and bulky build and system folders.
Listing list_folder(const std::string& folder);

// Rebuilds the index from $HOME as it is now (left as it was when HOME is missing), on the
// calling thread. Walks outside the lock.
void reindex();
// The same walk of $HOME as it is now, on a thread of its own (one walk at a time); the
// listing is swapped in on the UI loop. A walk asked for later, here or by reindex(),
// supersedes it: its listing is then dropped.
void reindex_in_background();
// Waits until the walk asked for last has filled the index (or had nothing to walk); false at
// the timeout.
bool wait_for_index(std::chrono::milliseconds timeout);

// Up to 8 entries whose name contains the query, ignoring letter case and accents, best first
// (see ranking.hpp).
std::vector<FileEntry> search(std::string_view query);

// The frecency of the entry at `path` (ranking.hpp); forgetting every entry's.
void set_use(std::string_view path, double key);
void clear_uses();

// Empties the index (tests).
void reset_for_tests();

} // namespace brumeta::launcher::files
