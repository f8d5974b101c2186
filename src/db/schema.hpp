// The schema script, run as one batch at every start.
#pragma once

namespace brumeta::db {

extern const char* const schema_script;

} // namespace brumeta::db
