// The clipboard history in `clipboard_items`: listing with search, capture-side appends, the
// limit on unpinned entries, pinning and deletion. Every operation takes the database lock
// once; the image files named by `image_path` are removed together with their rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace brumeta::clipboard::history {

// The module's tables; every statement is idempotent.
inline constexpr std::string_view schema = R"sql(
-- Clipboard Manager: storico
CREATE TABLE IF NOT EXISTS clipboard_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    kind TEXT NOT NULL CHECK (kind IN ('text', 'image')),
    content TEXT,
    image_path TEXT,
    pinned INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);
)sql";

struct ClipboardItem {
    std::int64_t id = 0;
    std::string kind; // "text" or "image"
    std::optional<std::string> content;
    std::optional<std::string> image_path;
    bool pinned = false;
    std::string created_at;
};

nlohmann::ordered_json to_json(const ClipboardItem& item);

// The largest text or image an entry holds; a bigger copy is not read past this size and is
// not recorded (the history lists its texts to the panel in full, and keeps them in one file).
inline constexpr std::size_t max_entry_bytes = std::size_t{32} << 20;

inline constexpr std::int64_t default_max_items = 200;
inline constexpr std::int64_t min_max_items = 10;
inline constexpr std::int64_t max_max_items = 5000;
inline constexpr const char* max_items_key = "clipboard_manager.max_items";

// Up to 200 entries, pinned first, newest first; `search` is matched with LIKE anywhere in
// the text ("%" and "_" stay wildcards). Rows that cannot be read are skipped.
std::expected<std::vector<ClipboardItem>, std::string> list(const std::string& search);

// One entry as `list` gives it; nothing when there is no such entry.
std::expected<std::optional<ClipboardItem>, std::string> read_item(std::int64_t id);

// Appends a text entry unless it equals the newest text entry. Errors are not reported
// beyond the result: false when the database refused the entry.
bool store_text(const std::string& text);
// Appends an image entry for an already written PNG file; false when the database refused it.
bool store_image(const std::filesystem::path& png);

// Deletes the oldest unpinned entries beyond `limit`, and the PNG files of the image entries
// among them. Errors are swallowed.
void trim_to_limit(std::int64_t limit);

// The stored limit, or 200 when it is missing or not a plain decimal integer.
std::int64_t max_items();
// Clamps to 10..5000, stores it, then trims to the limit read back.
std::expected<void, std::string> set_max_items(std::int64_t value);

std::expected<void, std::string> set_pinned(std::int64_t id, bool pinned);

// Deletes the entry and then its PNG file, if it had one. A missing id is not an error.
std::expected<void, std::string> delete_item(std::int64_t id);

struct Entry {
    std::string kind;
    std::optional<std::string> content;
    std::optional<std::string> image_path;
};
// One entry for pasting; fails with the database's text, also when there is no such entry.
std::expected<Entry, std::string> read_entry(std::int64_t id);

// The folder of the data folder where copied images live, one PNG file per history entry.
inline constexpr const char* images_dir_name = "clipboard-images";

// Removes the files of `folder` that no entry refers to (left behind by a crash or by an
// older version that trimmed rows only). Returns how many were removed.
int remove_orphan_images(const std::filesystem::path& folder);

} // namespace brumeta::clipboard::history
