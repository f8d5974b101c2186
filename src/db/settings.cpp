#include "db/settings.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "db/connection.hpp"
#include "db/statement.hpp"

namespace brumeta::db {

std::optional<std::string> read_setting(const std::string& key) {
    return with_conn([&key](sqlite3* conn) -> std::optional<std::string> {
        Statement stmt(conn, "SELECT value FROM app_settings WHERE key = ?1");
        if (!stmt.ok()) {
            return std::nullopt;
        }
        stmt.bind(1, key);
        if (stmt.step() != SQLITE_ROW) {
            return std::nullopt;
        }
        return stmt.column_text(0);
    });
}

std::optional<std::int64_t> parse_integer(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // Parse with the sign attached so that the most negative value fits.
    const std::string signed_digits = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    const auto* end = signed_digits.data() + signed_digits.size();
    auto [ptr, ec] = std::from_chars(signed_digits.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> read_integer_setting(const std::string& key) {
    auto stored = read_setting(key);
    if (!stored) {
        return std::nullopt;
    }
    return parse_integer(*stored);
}

std::expected<void, std::string> write_setting(const std::string& key, const std::string& value) {
    return with_conn([&](sqlite3* conn) -> std::expected<void, std::string> {
        Statement stmt(conn, "INSERT INTO app_settings (key, value) VALUES (?1, ?2)\n"
                             "             ON CONFLICT(key) DO UPDATE SET value = ?2");
        if (!stmt.ok()) {
            return std::unexpected(stmt.prepare_error());
        }
        stmt.bind(1, key);
        stmt.bind(2, value);
        return stmt.run();
    });
}

} // namespace brumeta::db
