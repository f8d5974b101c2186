// A new instance ends the one that started before it and records itself in the pid file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace brumeta::single_instance {

inline constexpr const char* pid_file_name = "brumeta.pid";

// Trimmed, optional "+", ASCII digits only, fitting 32 bits; anything else is nothing.
std::optional<std::uint32_t> parse_pid(std::string_view text);

// Never fails: every problem means "no previous instance" or is ignored.
void takeover(const std::filesystem::path& data_dir);

} // namespace brumeta::single_instance
