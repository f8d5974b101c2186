#include "window_manager/layouts.hpp"

#include <map>
#include <optional>

#include "db/connection.hpp"
#include "db/statement.hpp"
#include "window_manager/layout_json.hpp"
#include "window_manager/windows.hpp"

namespace brumeta::window_manager::layouts {
namespace {

std::expected<std::vector<LayoutWindow>, std::string> snapshot() {
    const auto list = windows::listed();
    if (!list) {
        return std::unexpected(list.error());
    }
    std::vector<LayoutWindow> out;
    for (const auto& app : windows::running_apps(*list)) {
        for (auto& window : windows::rules::describe(*list, windows::rules::of_pid(*list, app.pid))) {
            if (!window.frame) {
                continue;
            }
            const auto frame = *window.frame;
            out.push_back({.bundle_id = app.app_id,
                           .title = std::move(window.title),
                           .x = frame.x,
                           .y = frame.y,
                           .w = frame.width,
                           .h = frame.height});
        }
    }
    return out;
}

std::optional<std::int32_t> running_pid(const std::vector<windows::RunningApp>& running,
                                        const std::string& app_id) {
    for (const auto& app : running) {
        if (app.app_id == app_id) {
            return app.pid;
        }
    }
    return std::nullopt;
}

// An application's windows and their titles: several entries of one application choose among
// the same windows, and our own moves change neither.
struct AppWindows {
    std::vector<windows::Window> windows;
    std::vector<std::optional<std::string>> titles;
};

AppWindows read_windows(const windows::List& list, std::int32_t pid) {
    AppWindows out{.windows = windows::rules::of_pid(list, pid), .titles = {}};
    out.titles.reserve(out.windows.size());
    for (auto& described : windows::rules::describe(list, out.windows)) {
        out.titles.push_back(std::move(described.title));
    }
    return out;
}

} // namespace

nlohmann::ordered_json to_json(const LayoutInfo& info) {
    return {{"id", info.id}, {"name", info.name}};
}

std::expected<void, std::string> save(const std::string& name) {
    const auto windows = snapshot();
    if (!windows) {
        return std::unexpected(windows.error());
    }
    const auto text = layout_to_json_text(*windows);
    return db::with_conn([&](sqlite3* db) -> std::expected<void, std::string> {
        db::Statement st(db, "INSERT INTO window_layouts (name, layout_json) VALUES (?1, ?2)");
        if (!st.ok()) {
            return std::unexpected(st.prepare_error());
        }
        st.bind(1, name);
        st.bind(2, text);
        return st.run();
    });
}

std::expected<void, std::string> apply(std::int64_t id) {
    auto text = db::with_conn([&](sqlite3* db) -> std::expected<std::string, std::string> {
        db::Statement st(db, "SELECT layout_json FROM window_layouts WHERE id = ?1");
        if (!st.ok()) {
            return std::unexpected(st.prepare_error());
        }
        st.bind(1, id);
        const int rc = st.step();
        if (rc == SQLITE_ROW) {
            return st.column_text(0);
        }
        if (rc == SQLITE_DONE) {
            return std::unexpected("nessun layout con id " + std::to_string(id));
        }
        return std::unexpected(st.error_text());
    });
    if (!text) {
        return std::unexpected(text.error());
    }
    auto entries = layout_from_json_text(*text);
    if (!entries) {
        return std::unexpected(entries.error());
    }
    // Read once for this call: an application quits or starts between two applies.
    const auto list = windows::listed();
    if (!list) {
        return std::unexpected(list.error());
    }
    std::map<std::string, std::optional<std::int32_t>> pids;
    std::map<std::int32_t, AppWindows> apps;
    std::vector<windows::FrameChange> changes;
    const auto running = windows::running_apps(*list);
    for (const auto& entry : *entries) {
        auto it = pids.find(entry.bundle_id);
        if (it == pids.end()) {
            it = pids.emplace(entry.bundle_id, running_pid(running, entry.bundle_id)).first;
        }
        if (!it->second) {
            continue;
        }
        auto app = apps.find(*it->second);
        if (app == apps.end()) {
            app = apps.emplace(*it->second, read_windows(*list, *it->second)).first;
        }
        if (const auto target = layout_target(entry.title, app->second.titles)) {
            changes.push_back({app->second.windows[*target], {entry.x, entry.y, entry.w, entry.h}});
        }
    }
    // A window closed meanwhile is skipped by set_frames itself.
    return windows::set_frames(changes);
}

std::expected<void, std::string> delete_layout(std::int64_t id) {
    return db::with_conn([&](sqlite3* db) -> std::expected<void, std::string> {
        db::Statement st(db, "DELETE FROM window_layouts WHERE id = ?1");
        if (!st.ok()) {
            return std::unexpected(st.prepare_error());
        }
        st.bind(1, id);
        return st.run();
    });
}

std::expected<std::vector<LayoutInfo>, std::string> list() {
    return db::with_conn([&](sqlite3* db) -> std::expected<std::vector<LayoutInfo>, std::string> {
        db::Statement st(db, "SELECT id, name FROM window_layouts ORDER BY created_at DESC");
        if (!st.ok()) {
            return std::unexpected(st.prepare_error());
        }
        std::vector<LayoutInfo> out;
        int rc = 0;
        while ((rc = st.step()) == SQLITE_ROW) {
            if (st.column_type(0) != SQLITE_INTEGER || st.column_type(1) != SQLITE_TEXT) {
                continue; // a row that cannot be read is left out
            }
            out.push_back({.id = st.column_int64(0), .name = st.column_text(1)});
        }
        if (rc != SQLITE_DONE) {
            return std::unexpected(st.error_text());
        }
        return out;
    });
}

std::expected<std::vector<StoredLayout>, std::string> stored() {
    return db::with_conn([&](sqlite3* db) -> std::expected<std::vector<StoredLayout>, std::string> {
        db::Statement st(db, "SELECT id, name, layout_json FROM window_layouts ORDER BY id");
        if (!st.ok()) {
            return std::unexpected(st.prepare_error());
        }
        std::vector<StoredLayout> out;
        int rc = 0;
        while ((rc = st.step()) == SQLITE_ROW) {
            out.push_back(
                {.id = st.column_int64(0), .name = st.column_text(1), .layout_json = st.column_text(2)});
        }
        if (rc != SQLITE_DONE) {
            return std::unexpected(st.error_text());
        }
        return out;
    });
}

std::expected<void, std::string> put_all(const std::vector<std::pair<std::string, std::string>>& layouts) {
    return db::with_conn([&](sqlite3* conn) -> std::expected<void, std::string> {
        if (auto begun = db::Statement(conn, "BEGIN IMMEDIATE").run(); !begun) {
            return begun;
        }
        const auto put = [&](const std::string& name,
                             const std::string& json) -> std::expected<void, std::string> {
            db::Statement update(conn, "UPDATE window_layouts SET layout_json = ?2 WHERE id = "
                                       "(SELECT MAX(id) FROM window_layouts WHERE name = ?1)");
            update.bind(1, name);
            update.bind(2, json);
            if (auto done = update.run(); !done) {
                return done;
            }
            if (sqlite3_changes(conn) > 0) {
                return {};
            }
            db::Statement insert(conn, "INSERT INTO window_layouts (name, layout_json) VALUES (?1, ?2)");
            insert.bind(1, name);
            insert.bind(2, json);
            return insert.run();
        };
        for (const auto& [name, json] : layouts) {
            if (auto done = put(name, json); !done) {
                (void)db::Statement(conn, "ROLLBACK").run();
                return done;
            }
        }
        auto committed = db::Statement(conn, "COMMIT").run();
        if (!committed) {
            (void)db::Statement(conn, "ROLLBACK").run();
        }
        return committed;
    });
}

} // namespace brumeta::window_manager::layouts
