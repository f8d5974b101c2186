#include "db/statement.hpp"

namespace brumeta::db {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db);
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, std::string_view text) {
    // The 64-bit length: a text of 2 GiB or more is refused (SQLITE_TOOBIG), never cut or
    // read as NUL-terminated.
    keep_bind_error(
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::bind(int index, std::int64_t value) {
    keep_bind_error(sqlite3_bind_int64(stmt_, index, value));
}

void Statement::keep_bind_error(int rc) {
    if (rc != SQLITE_OK && bind_error_ == SQLITE_OK) {
        bind_error_ = rc;
    }
}

int Statement::step() {
    if (stmt_ == nullptr) {
        return SQLITE_MISUSE;
    }
    return bind_error_ != SQLITE_OK ? bind_error_ : sqlite3_step(stmt_);
}

std::string Statement::error_text() const {
    if (!error_.empty()) {
        return error_;
    }
    return bind_error_ != SQLITE_OK ? sqlite3_errstr(bind_error_) : sqlite3_errmsg(db_);
}

int Statement::column_type(int column) const {
    return sqlite3_column_type(stmt_, column);
}

std::int64_t Statement::column_int64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::column_text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    if (text == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

std::expected<void, std::string> Statement::run() {
    if (!ok()) {
        return std::unexpected(error_);
    }
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        rc = step();
    }
    if (rc != SQLITE_DONE) {
        return std::unexpected(error_text());
    }
    return {};
}

} // namespace brumeta::db
