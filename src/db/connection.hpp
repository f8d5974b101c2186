// The one SQLite connection of the process, used only through `with_conn`.
#pragma once

#include <expected>
#include <filesystem>
#include <mutex>
#include <string>

struct sqlite3;

namespace brumeta::db {

namespace detail {
struct Connection {
    std::mutex mutex;
    sqlite3* handle = nullptr;
};
Connection& connection();
[[noreturn]] void fatal(const std::string& message);
} // namespace detail

// Opening steps after the directory exists: open the file (created private, 0600), run the
// schema, install the connection. The error is the fatal message followed by SQLite's text.
std::expected<void, std::string> open_and_install(const std::filesystem::path& database_file);

// Runs `operation(sqlite3*)` with exclusive use of the connection and returns its result.
// Must not be called again from inside `operation`: the lock is not re-entrant.
template <typename F>
auto with_conn(F&& operation) -> decltype(operation(static_cast<sqlite3*>(nullptr))) {
    auto& conn = detail::connection();
    std::scoped_lock lock(conn.mutex);
    if (conn.handle == nullptr) {
        detail::fatal("database non inizializzato");
    }
    return operation(conn.handle);
}

// Closes and forgets the installed connection, so a test can install a fresh database.
void close_for_tests();

} // namespace brumeta::db
