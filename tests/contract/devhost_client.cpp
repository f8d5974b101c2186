#include "devhost_client.hpp"

#include <csignal>

#include <gtest/gtest.h>

namespace brumeta::test {

std::string& devhost_program() {
    static std::string path;
    return path;
}

Devhost::Devhost(const std::filesystem::path& data_dir, const std::filesystem::path& stderr_file)
    : process_({.argv = {devhost_program(), data_dir.string()},
                .pipe_stdin = true,
                .pipe_stdout = true,
                .stderr_file = stderr_file,
                .stop_signal = SIGKILL}) {
    if (!process_.started()) {
        ADD_FAILURE() << process_.error();
    }
}

void Devhost::send_line(const std::string& line) {
    if (!process_.write(line + "\n")) {
        ADD_FAILURE() << "the devhost stopped reading";
    }
}

std::optional<Json> Devhost::read_line(std::chrono::seconds timeout) {
    auto line = process_.read_line(timeout);
    if (!line) {
        if (process_.at_end()) {
            EXPECT_EQ(process_.pending(), "") << "output ended in the middle of a line";
        } else {
            ADD_FAILURE() << "no line from the devhost in time";
        }
        return std::nullopt;
    }
    auto parsed = Json::parse(*line, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << "not a JSON line: " << *line;
    return parsed;
}

std::vector<Json> Devhost::request(const std::string& cmd, const Json& args) {
    const auto id = next_id_++;
    send_line(Json{{"id", id}, {"cmd", cmd}, {"args", args}}.dump());
    std::vector<Json> lines;
    while (auto line = read_line()) {
        lines.push_back(*line);
        if (line->is_object() && line->contains("id") && (*line)["id"] == id) {
            return lines;
        }
    }
    ADD_FAILURE() << cmd << " got no answer";
    return lines;
}

Json Devhost::ok(const std::string& cmd, const Json& args) {
    auto lines = request(cmd, args);
    if (lines.size() != 1 || !lines.back().contains("ok")) {
        ADD_FAILURE() << cmd << " " << args.dump() << " answered: " << Json(lines).dump();
        return {};
    }
    return lines.back()["ok"];
}

std::string Devhost::error(const std::string& cmd, const Json& args) {
    auto lines = request(cmd, args);
    if (lines.size() != 1 || !lines.back().contains("error") || !lines.back()["error"].is_string()) {
        ADD_FAILURE() << cmd << " " << args.dump() << " answered: " << Json(lines).dump();
        return {};
    }
    return lines.back()["error"].get<std::string>();
}

int Devhost::wait_exit() {
    process_.close_stdin();
    const auto code = process_.wait(std::chrono::seconds(10));
    if (!code) {
        ADD_FAILURE() << "the devhost did not end";
        return -1;
    }
    return *code;
}

} // namespace brumeta::test
