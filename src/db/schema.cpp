#include "db/schema.hpp"

namespace brumeta::db {

// The tables of the app itself; each module brings its own (`Module::schema`). Every statement is
// idempotent: running the script on an existing database changes nothing.
const char* const schema_script = R"sql(
-- stato di attivazione/disattivazione persistente dei moduli
CREATE TABLE IF NOT EXISTS module_state (
    module_id TEXT PRIMARY KEY,
    enabled INTEGER NOT NULL DEFAULT 0,
    updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

-- impostazioni generali chiave/valore (autostart, hotkey custom, tema, ecc.)
CREATE TABLE IF NOT EXISTS app_settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
)sql";

} // namespace brumeta::db
