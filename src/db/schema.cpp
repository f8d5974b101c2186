#include "db/schema.hpp"

namespace brumeta::db {

// Every statement is idempotent: running the script on an existing database changes nothing.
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

-- Window Manager: layout multi-monitor salvati
CREATE TABLE IF NOT EXISTS window_layouts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    layout_json TEXT NOT NULL,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

-- Clipboard Manager: storico
CREATE TABLE IF NOT EXISTS clipboard_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    kind TEXT NOT NULL CHECK (kind IN ('text', 'image')),
    content TEXT,
    image_path TEXT,
    pinned INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

-- Snippet Manager
CREATE TABLE IF NOT EXISTS snippet_categories (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS snippets (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    trigger TEXT NOT NULL UNIQUE,
    content TEXT NOT NULL,
    category_id INTEGER REFERENCES snippet_categories(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

-- Shelf: elementi temporanei
CREATE TABLE IF NOT EXISTS shelf_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    kind TEXT NOT NULL CHECK (kind IN ('text', 'file', 'image')),
    content TEXT,
    file_path TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

-- Quick Task Capture: log locale delle catture recenti (destinazione reale e' Reminders)
CREATE TABLE IF NOT EXISTS captured_tasks (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT NOT NULL,
    reminders_id TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

-- Pomodoro: sessioni completate
CREATE TABLE IF NOT EXISTS pomodoro_sessions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    kind TEXT NOT NULL CHECK (kind IN ('focus', 'break')),
    duration_seconds INTEGER NOT NULL,
    completed_at TEXT NOT NULL DEFAULT (datetime('now'))
);

-- Emoji & Simboli Picker: recenti/piu' usati
CREATE TABLE IF NOT EXISTS emoji_usage (
    emoji TEXT PRIMARY KEY,
    use_count INTEGER NOT NULL DEFAULT 0,
    last_used_at TEXT NOT NULL DEFAULT (datetime('now'))
);
)sql";

} // namespace brumeta::db
