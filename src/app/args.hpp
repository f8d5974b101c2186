// Decoding of command arguments: a missing member or a wrong type is an error naming the
// command and the argument; members a command does not take are ignored.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "hotkeys/hotkey_spec.hpp"

namespace brumeta::app::args {

using Json = nlohmann::ordered_json;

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

  private:
    std::expected<const Json*, std::string> member(std::string_view name) const;
    std::string wrong_type(std::string_view name, std::string_view expected) const;

    std::string_view command_;
    const Json& args_;
};

} // namespace brumeta::app::args
