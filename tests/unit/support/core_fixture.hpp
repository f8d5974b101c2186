// Fixtures for tests of the core on the in-memory platform. Each test gets a fresh database
// file in its own temporary folder and a platform with no windows, tray, hotkeys or listeners.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/temp_dir.hpp"

namespace brumeta::test {

using Json = nlohmann::ordered_json;

// Forgets everything a previous test left in this process: fake platform, database
// connection, event listeners, hotkey registrations, the launcher's active texts.
void reset_process_state();

// Runs one SQL statement (or several) on the installed connection; fails the test on error.
void exec_sql(const std::string& sql);
// The first column of the first row as text, or "<none>" when there is no row.
std::string query_text(const std::string& sql);

// A fresh database installed as the process's connection; no start-up.
class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    [[nodiscard]] std::filesystem::path data_dir() const { return tmp_.path() / "data"; }

  private:
    TempDir tmp_;
};

// The real start-up on the fake shell, on a fresh data directory: seven hidden windows, the
// tray, the click monitor, module synchronisation, the "modules://changed" listener.
class AppTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    [[nodiscard]] std::filesystem::path data_dir() const { return tmp_.path() / "data"; }

    // Ends this "process" and starts a new one on the same data directory.
    void restart();

    // A command as a view invokes it; fails the test when the command does not exist.
    std::expected<Json, std::string> invoke(const std::string& command, const Json& args = Json::object());
    // A command expected to succeed; returns its result.
    Json call(const std::string& command, const Json& args = Json::object());
    void enable(const std::string& module_id, bool enabled = true);

  private:
    TempDir tmp_;
};

} // namespace brumeta::test
