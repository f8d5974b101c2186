// What a command handler receives and answers. The reader decodes arguments: a missing member
// or a wrong type is an error naming the command and the argument; members a command does not
// take are ignored.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "hotkeys/hotkey_spec.hpp"

namespace brumeta::command {

using Json = nlohmann::ordered_json;
// A JSON value (null when there is nothing to return) or a human-readable error text.
using Result = std::expected<Json, std::string>;

class Reader {
  public:
    Reader(std::string_view command, const Json& args) : command_(command), args_(args) {}

    std::expected<std::string, std::string> string(std::string_view name) const;
    // Signed 64-bit integers only: 25.5 or 2^63 are errors.
    std::expected<std::int64_t, std::string> integer(std::string_view name) const;
    std::expected<bool, std::string> boolean(std::string_view name) const;
    std::expected<HotkeySpec, std::string> hotkey_spec(std::string_view name) const;
    std::expected<Json, std::string> object(std::string_view name) const;
    std::expected<std::vector<std::string>, std::string> string_array(std::string_view name) const;

    std::string_view command() const { return command_; }
    const Json& raw() const { return args_; }

  private:
    std::expected<const Json*, std::string> member(std::string_view name) const;
    std::string wrong_type(std::string_view name, std::string_view expected) const;

    std::string_view command_;
    const Json& args_;
};

// Handlers are plain functions: the dispatcher builds the reader with the command's name.
using Handler = Result (*)(const Reader& args);

// null on success, the error text otherwise.
Result null_or(const std::expected<void, std::string>& outcome);

} // namespace brumeta::command
