#include "modules/registry.hpp"

#include <algorithm>
#include <cstdint>

#include "db/connection.hpp"
#include "db/statement.hpp"
#include "events/events.hpp"
#include "modules/module.hpp"

namespace brumeta::modules {

nlohmann::ordered_json to_json(const ModuleInfo& info) {
    nlohmann::ordered_json j;
    j["id"] = info.id;
    j["enabled"] = info.enabled;
    return j;
}

nlohmann::ordered_json to_json(const std::vector<ModuleInfo>& infos) {
    auto arr = nlohmann::ordered_json::array();
    for (const auto& info : infos) {
        arr.push_back(to_json(info));
    }
    return arr;
}

bool is_module_id(std::string_view id) {
    return find(id) != nullptr;
}

std::vector<ModuleInfo> list() {
    return db::with_conn([](sqlite3* conn) {
        std::vector<ModuleInfo> out;
        for (const Module* module : table()) {
            const auto id = module->id;
            bool enabled = false;
            db::Statement stmt(conn, "SELECT enabled FROM module_state WHERE module_id = ?1");
            if (stmt.ok()) {
                stmt.bind(1, id);
                // Only a stored integer counts; text such as 'yes' reads as off.
                if (stmt.step() == SQLITE_ROW && stmt.column_type(0) == SQLITE_INTEGER) {
                    enabled = stmt.column_int64(0) != 0;
                }
            }
            out.push_back({std::string(id), enabled});
        }
        return out;
    });
}

bool is_enabled(std::string_view id) {
    auto all = list();
    return std::ranges::any_of(all, [id](const ModuleInfo& m) { return m.id == id && m.enabled; });
}

std::expected<void, std::string> set_enabled(const std::string& id, bool enabled) {
    if (!is_module_id(id)) {
        return std::unexpected("modulo sconosciuto: " + id);
    }
    auto written = db::with_conn([&](sqlite3* conn) -> std::expected<void, std::string> {
        db::Statement stmt(conn,
                           "INSERT INTO module_state (module_id, enabled, updated_at)\n"
                           "             VALUES (?1, ?2, datetime('now'))\n"
                           "             ON CONFLICT(module_id) DO UPDATE SET enabled = ?2, updated_at = "
                           "datetime('now')");
        if (!stmt.ok()) {
            return std::unexpected(stmt.prepare_error());
        }
        stmt.bind(1, id);
        stmt.bind(2, static_cast<std::int64_t>(enabled ? 1 : 0));
        return stmt.run();
    });
    if (!written) {
        return written;
    }
    events::emit(changed_event, to_json(list()));
    return {};
}

void sync_modules_with_backend() {
    for (const auto& info : list()) {
        sync(*find(info.id), info.enabled);
    }
}

} // namespace brumeta::modules
