// Export of every snippet to a file the person chooses, and import from one in two steps: a
// preview that reads the file and counts what it would change, then the writing of that preview.
#pragma once

#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace brumeta::snippets::file_transfer {

using Json = nlohmann::ordered_json;

// Asks where to save; null when the person cancels, else {"path", "count"}.
std::expected<Json, std::string> export_to_chosen_file();

// Asks which file to read; null when the person cancels, else {"path", "new", "changed",
// "unchanged"}. Nothing is written; the read entries wait for `import_previewed`. A file that
// cannot be read gives an Italian message naming the file and the line.
std::expected<Json, std::string> preview_chosen_file();

// Writes the entries of the last preview (new ones created, changed ones replaced, nothing
// deleted) and answers the counts; fails when there is no preview waiting.
std::expected<Json, std::string> import_previewed();

// Drops the waiting preview.
void forget_preview();

} // namespace brumeta::snippets::file_transfer
