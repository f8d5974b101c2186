// Export of every saved layout to a file the person chooses, and import from one in two steps
// (file_transfer/chosen_file.hpp). Layouts are matched by name: one in the file whose name is
// stored replaces the newest stored layout of that name; the others are added; none is deleted.
#pragma once

#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace brumeta::window_manager::layout_transfer {

using Json = nlohmann::ordered_json;

// Null when the person cancels, else {"path", "count"}.
std::expected<Json, std::string> export_to_chosen_file();
// Null when the person cancels, else {"path", "new", "changed", "unchanged"}; writes nothing.
std::expected<Json, std::string> preview_chosen_file();
// Writes the last preview in one transaction and answers its counts.
std::expected<Json, std::string> import_previewed();
void forget_preview();

} // namespace brumeta::window_manager::layout_transfer
