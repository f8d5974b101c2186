#include "db/connection.hpp"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

#include "db/schema.hpp"

namespace brumeta::db {

namespace detail {
Connection& connection() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& c = *new Connection;
    return c;
}

void fatal(const std::string& message) {
    std::fprintf(stderr, "[brumeta] %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}
} // namespace detail

namespace {
std::string with_cause(const char* message, const std::string& cause) {
    return std::string(message) + ": " + cause;
}
} // namespace

std::expected<void, std::string> open_and_install(const std::filesystem::path& database_file) {
    // Create the file private before SQLite sees it: the history holds copied text.
    int fd = ::open(database_file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }

    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (int rc = sqlite3_open_v2(database_file.c_str(), &handle, flags, nullptr); rc != SQLITE_OK) {
        std::string cause = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        sqlite3_close(handle);
        return std::unexpected(with_cause("impossibile aprire il database SQLite locale", cause));
    }

    char* error = nullptr;
    std::string script(schema_script);
    for (const std::string_view statements : module_schemas()) {
        script.append(statements);
    }
    if (sqlite3_exec(handle, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string cause = error != nullptr ? error : sqlite3_errmsg(handle);
        sqlite3_free(error);
        sqlite3_close(handle);
        return std::unexpected(with_cause("impossibile inizializzare lo schema del database", cause));
    }

    auto& conn = detail::connection();
    std::scoped_lock lock(conn.mutex);
    if (conn.handle != nullptr) {
        sqlite3_close(handle);
        return std::unexpected(with_cause("database gia' inizializzato", "connessione gia' installata"));
    }
    conn.handle = handle;
    return {};
}

void close_for_tests() {
    auto& conn = detail::connection();
    std::scoped_lock lock(conn.mutex);
    sqlite3_close(conn.handle);
    conn.handle = nullptr;
}

} // namespace brumeta::db
