// Commands of the snippet expander (its hotkey commands are generated from its row).
#pragma once

#include <span>

#include "command/row.hpp"

namespace brumeta::snippets::commands {

// The module's rows of the command table.
std::span<const command::Row> rows();

command::Result list(const command::Reader& args);           // snippets_list
command::Result create(const command::Reader& args);         // snippets_create
command::Result delete_snippet(const command::Reader& args); // snippets_delete
command::Result is_paused(const command::Reader& args);      // snippets_is_paused

command::Result export_file(const command::Reader& args);    // snippets_export
command::Result import_preview(const command::Reader& args); // snippets_import_preview
command::Result import_confirm(const command::Reader& args); // snippets_import_confirm
command::Result import_cancel(const command::Reader& args);  // snippets_import_cancel

} // namespace brumeta::snippets::commands
