// The application index: the installed applications in memory, searched by name.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace brumeta::launcher::apps {

struct AppEntry {
    std::string name;
    std::string path;
};

constexpr std::size_t max_results = 8;

// Rebuilds the index from the platform's list. Lists outside the lock; swaps under it.
void reindex();

// Up to 8 entries whose name contains the query, ignoring letter case and accents, best first
// (see ranking.hpp).
std::vector<AppEntry> search(std::string_view query);

// The frecency of the entry at `path` (ranking.hpp); forgetting every entry's.
void set_use(std::string_view path, double key);
void clear_uses();

// Starts the application, file or folder at `path` with its default handler; does not wait.
// A path that does not exist is an error, as is anything the system refuses to start.
std::expected<void, std::string> open(const std::string& path);

// Sorted by name as raw bytes (stable), equal names collapsed to their first entry.
std::vector<AppEntry> ordered(std::vector<AppEntry> entries);

// Empties the index (tests).
void reset_for_tests();

} // namespace brumeta::launcher::apps
