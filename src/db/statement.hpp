// A prepared statement that finalizes itself. Use inside `db::with_conn` only.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <sqlite3.h>

namespace brumeta::db {

class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLite's error text when preparing failed; empty otherwise.
    [[nodiscard]] const std::string& prepare_error() const { return error_; }
    [[nodiscard]] bool ok() const { return error_.empty(); }

    // A value that cannot be bound (too big, no such parameter) makes step() fail with its code.
    void bind(int index, std::string_view text);
    void bind(int index, std::int64_t value);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    [[nodiscard]] std::string error_text() const;

    [[nodiscard]] int column_type(int column) const;
    [[nodiscard]] std::int64_t column_int64(int column) const;
    [[nodiscard]] std::string column_text(int column) const;

    // Runs to completion; fails with SQLite's error text.
    std::expected<void, std::string> run();

  private:
    void keep_bind_error(int rc);

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string error_;
    int bind_error_ = SQLITE_OK;
};

} // namespace brumeta::db
