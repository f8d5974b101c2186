#include "clipboard/history_store.hpp"

#include <algorithm>
#include <set>
#include <system_error>

#include "db/connection.hpp"
#include "db/settings.hpp"
#include "db/statement.hpp"

namespace brumeta::clipboard::history {
namespace {

std::optional<std::string> nullable_text(const db::Statement& stmt, int column) {
    if (stmt.column_type(column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return stmt.column_text(column);
}

void remove_files(const std::vector<std::string>& paths) {
    for (const auto& path : paths) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

} // namespace

nlohmann::ordered_json to_json(const ClipboardItem& item) {
    nlohmann::ordered_json out;
    out["id"] = item.id;
    out["kind"] = item.kind;
    out["content"] = item.content ? nlohmann::ordered_json(*item.content) : nlohmann::ordered_json(nullptr);
    out["image_path"] =
        item.image_path ? nlohmann::ordered_json(*item.image_path) : nlohmann::ordered_json(nullptr);
    out["pinned"] = item.pinned;
    out["created_at"] = item.created_at;
    return out;
}

std::expected<std::vector<ClipboardItem>, std::string> list(const std::string& search) {
    const std::string pattern = "%" + search + "%";
    return db::with_conn([&pattern](sqlite3* conn) -> std::expected<std::vector<ClipboardItem>, std::string> {
        db::Statement stmt(conn,
                           "SELECT id, kind, content, image_path, pinned, created_at FROM clipboard_items\n"
                           "                 WHERE (?1 = '%%' OR content LIKE ?1)\n"
                           "                 ORDER BY pinned DESC, created_at DESC, id DESC LIMIT 200");
        if (!stmt.ok()) {
            return std::unexpected(stmt.prepare_error());
        }
        stmt.bind(1, pattern);
        std::vector<ClipboardItem> out;
        int rc = SQLITE_ROW;
        while ((rc = stmt.step()) == SQLITE_ROW) {
            if (stmt.column_type(0) != SQLITE_INTEGER || stmt.column_type(1) == SQLITE_NULL) {
                continue; // not a row a view can show
            }
            out.push_back(ClipboardItem{
                .id = stmt.column_int64(0),
                .kind = stmt.column_text(1),
                .content = nullable_text(stmt, 2),
                .image_path = nullable_text(stmt, 3),
                .pinned = stmt.column_int64(4) != 0,
                .created_at = stmt.column_text(5),
            });
        }
        if (rc != SQLITE_DONE) {
            return std::unexpected(stmt.error_text());
        }
        return out;
    });
}

std::expected<std::optional<ClipboardItem>, std::string> read_item(std::int64_t id) {
    return db::with_conn([id](sqlite3* conn) -> std::expected<std::optional<ClipboardItem>, std::string> {
        db::Statement stmt(conn, "SELECT kind, content, image_path, pinned, created_at FROM clipboard_items "
                                 "WHERE id = ?1 AND kind IS NOT NULL");
        if (!stmt.ok()) {
            return std::unexpected(stmt.prepare_error());
        }
        stmt.bind(1, id);
        const int rc = stmt.step();
        if (rc == SQLITE_DONE) {
            return std::nullopt;
        }
        if (rc != SQLITE_ROW) {
            return std::unexpected(stmt.error_text());
        }
        return ClipboardItem{
            .id = id,
            .kind = stmt.column_text(0),
            .content = nullable_text(stmt, 1),
            .image_path = nullable_text(stmt, 2),
            .pinned = stmt.column_int64(3) != 0,
            .created_at = stmt.column_text(4),
        };
    });
}

bool store_text(const std::string& text) {
    return db::with_conn([&text](sqlite3* conn) {
        {
            db::Statement newest(conn, "SELECT content FROM clipboard_items WHERE kind='text' ORDER BY "
                                       "created_at DESC, id DESC LIMIT 1");
            if (newest.ok() && newest.step() == SQLITE_ROW && newest.column_type(0) != SQLITE_NULL &&
                newest.column_text(0) == text) {
                return true;
            }
        }
        db::Statement insert(conn, "INSERT INTO clipboard_items (kind, content) VALUES ('text', ?1)");
        insert.bind(1, text);
        return insert.run().has_value();
    });
}

bool store_image(const std::filesystem::path& png) {
    const std::string path = png.string();
    return db::with_conn([&path](sqlite3* conn) {
        db::Statement insert(conn, "INSERT INTO clipboard_items (kind, image_path) VALUES ('image', ?1)");
        insert.bind(1, path);
        return insert.run().has_value();
    });
}

void trim_to_limit(std::int64_t limit) {
    std::vector<std::string> trimmed = db::with_conn([limit](sqlite3* conn) -> std::vector<std::string> {
        // The files of the rows about to go: without this the folder keeps every copied image
        // for ever, out of the user's reach.
        std::vector<std::string> doomed;
        {
            db::Statement files(
                conn, "SELECT image_path FROM clipboard_items WHERE pinned = 0 AND image_path IS NOT "
                      "NULL AND id NOT IN (\n"
                      "    SELECT id FROM clipboard_items WHERE pinned = 0 ORDER BY created_at DESC, "
                      "id DESC LIMIT ?1\n)");
            files.bind(1, limit);
            while (files.ok() && files.step() == SQLITE_ROW) {
                doomed.push_back(files.column_text(0));
            }
        }
        db::Statement trim(conn, "DELETE FROM clipboard_items WHERE pinned = 0 AND id NOT IN (\n"
                                 "                SELECT id FROM clipboard_items WHERE pinned = 0 ORDER BY "
                                 "created_at DESC, id DESC LIMIT ?1\n"
                                 "            )");
        trim.bind(1, limit);
        if (!trim.run()) {
            return {};
        }
        return doomed;
    });
    remove_files(trimmed);
}

std::int64_t max_items() {
    return db::read_integer_setting(max_items_key).value_or(default_max_items);
}

std::expected<void, std::string> set_max_items(std::int64_t value) {
    const std::int64_t clamped = std::clamp(value, min_max_items, max_max_items);
    if (auto stored = db::write_setting(max_items_key, std::to_string(clamped)); !stored) {
        return stored;
    }
    trim_to_limit(max_items());
    return {};
}

std::expected<void, std::string> set_pinned(std::int64_t id, bool pinned) {
    return db::with_conn([id, pinned](sqlite3* conn) -> std::expected<void, std::string> {
        db::Statement stmt(conn, "UPDATE clipboard_items SET pinned = ?2 WHERE id = ?1");
        stmt.bind(1, id);
        stmt.bind(2, std::int64_t{pinned ? 1 : 0});
        return stmt.run();
    });
}

std::expected<void, std::string> delete_item(std::int64_t id) {
    auto file = db::with_conn([id](sqlite3* conn) -> std::expected<std::optional<std::string>, std::string> {
        std::optional<std::string> path;
        {
            db::Statement read(conn, "SELECT image_path FROM clipboard_items WHERE id = ?1");
            read.bind(1, id);
            if (read.ok() && read.step() == SQLITE_ROW) {
                path = nullable_text(read, 0);
            }
        }
        db::Statement del(conn, "DELETE FROM clipboard_items WHERE id = ?1");
        del.bind(1, id);
        if (auto done = del.run(); !done) {
            return std::unexpected(done.error());
        }
        return path;
    });
    if (!file) {
        return std::unexpected(file.error());
    }
    if (*file) {
        remove_files({**file});
    }
    return {};
}

std::expected<Entry, std::string> read_entry(std::int64_t id) {
    return db::with_conn([id](sqlite3* conn) -> std::expected<Entry, std::string> {
        db::Statement stmt(conn, "SELECT kind, content, image_path FROM clipboard_items WHERE id = ?1");
        if (!stmt.ok()) {
            return std::unexpected(stmt.prepare_error());
        }
        stmt.bind(1, id);
        const int rc = stmt.step();
        if (rc == SQLITE_DONE) {
            return std::unexpected("voce della cronologia non trovata: " + std::to_string(id));
        }
        if (rc != SQLITE_ROW) {
            return std::unexpected(stmt.error_text());
        }
        return Entry{
            .kind = stmt.column_text(0),
            .content = nullable_text(stmt, 1),
            .image_path = nullable_text(stmt, 2),
        };
    });
}

int remove_orphan_images(const std::filesystem::path& folder) {
    auto referenced = db::with_conn([](sqlite3* conn) -> std::optional<std::set<std::string>> {
        db::Statement stmt(conn, "SELECT image_path FROM clipboard_items WHERE image_path IS NOT NULL");
        std::set<std::string> out;
        int rc = SQLITE_ROW;
        while (stmt.ok() && (rc = stmt.step()) == SQLITE_ROW) {
            out.insert(stmt.column_text(0));
        }
        if (!stmt.ok() || rc != SQLITE_DONE) {
            return std::nullopt; // unsure what is referenced: remove nothing
        }
        return out;
    });
    if (!referenced) {
        return 0;
    }
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code file_ec;
        if (!entry.is_regular_file(file_ec) || entry.path().extension() != ".png" ||
            referenced->contains(entry.path().string())) {
            continue;
        }
        if (std::filesystem::remove(entry.path(), file_ec)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace brumeta::clipboard::history
