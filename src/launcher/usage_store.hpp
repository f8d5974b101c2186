// The launcher's record of what was opened from it: one frecency key per path, in
// `launcher_uses`, and the setting that turns ranking by use on and off.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brumeta::launcher::usage_store {

inline constexpr std::string_view schema = R"sql(
-- Launcher: frecenza delle voci aperte (chiave = log2 della somma di 2^(istante d'uso / emivita))
CREATE TABLE IF NOT EXISTS launcher_uses (
    path TEXT PRIMARY KEY,
    frecency REAL NOT NULL
);
)sql";

// "1" (the default when absent) ranks by use; "0" does not.
inline constexpr const char* rank_by_use_setting = "launcher.rank_by_use";

struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using Keys = std::unordered_map<std::string, double, PathHash, std::equal_to<>>;

// Every stored key, by path; empty while ranking by use is off or when the query fails.
Keys keys();

// Adds a use of `path` at `seconds` since the epoch and answers the path's new key.
std::expected<double, std::string> record_use(const std::string& path, double seconds);

bool rank_by_use();
// Turning it off forgets every recorded use.
std::expected<void, std::string> set_rank_by_use(bool on);

} // namespace brumeta::launcher::usage_store
