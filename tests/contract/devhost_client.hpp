// A running brumeta-devhost on a fresh data directory, spoken to one JSON line at a time.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "process.hpp"

namespace brumeta::test {

using Json = nlohmann::ordered_json;

// Path of the devhost program, set by main from its argument.
std::string& devhost_program();

class Devhost {
  public:
    // Starts the devhost on `data_dir`; its standard error goes to `stderr_file`.
    Devhost(const std::filesystem::path& data_dir, const std::filesystem::path& stderr_file);
    Devhost(const Devhost&) = delete;
    Devhost& operator=(const Devhost&) = delete;

    void send_line(const std::string& line);
    // The next line as JSON (a line that is not JSON fails the test); nothing at end of output
    // or when nothing comes within the timeout.
    std::optional<Json> read_line(std::chrono::seconds timeout = std::chrono::seconds(10));

    // Sends a request; returns every line printed until its answer, the answer last.
    std::vector<Json> request(const std::string& cmd, const Json& args = Json::object());
    // A request expected to succeed without printing anything else; returns its result.
    Json ok(const std::string& cmd, const Json& args = Json::object());
    // A request expected to fail; returns its error text.
    std::string error(const std::string& cmd, const Json& args = Json::object());

    // Closes its input and waits for it to end; returns its exit code (128 + signal when a
    // signal ended it, -1 when it did not end).
    int wait_exit();

  private:
    test_process::Process process_;
    long long next_id_ = 1;
};

} // namespace brumeta::test
