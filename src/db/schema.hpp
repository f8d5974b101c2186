// The schema: the app's own tables, then each module's, run at every start.
#pragma once

#include <string_view>
#include <vector>

namespace brumeta::db {

extern const char* const schema_script;

// Each module's statements, in module-table order; defined with that table.
std::vector<std::string_view> module_schemas();

} // namespace brumeta::db
