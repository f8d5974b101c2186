// Sway's IPC: one request and its reply over the socket named by SWAYSOCK. Any thread; each
// request opens a connection of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace brumeta::platform::linux_desktop::sway_ipc {

inline constexpr std::uint32_t run_command = 0;
inline constexpr std::uint32_t get_tree = 4;

// Whether SWAYSOCK names a socket.
bool available();

// The reply to a message of this type with this payload, parsed; nullopt without Sway, when the
// socket does not answer within a few seconds, or when the reply is not JSON.
std::optional<nlohmann::json> request(std::uint32_t type, const std::string& payload = {});

// The application id of the focused window (its app_id, or for an X11 window its WM_CLASS class).
std::optional<std::string> focused_app_id();

} // namespace brumeta::platform::linux_desktop::sway_ipc
