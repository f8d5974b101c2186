// Sway's IPC: one request and its reply over the socket named by SWAYSOCK. Any thread; each
// request opens a connection of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/types.hpp"

namespace brumeta::platform::linux_desktop::sway_ipc {

inline constexpr std::uint32_t run_command = 0;
inline constexpr std::uint32_t get_outputs = 3;
inline constexpr std::uint32_t get_tree = 4;
inline constexpr std::uint32_t get_version = 7;

// Whether SWAYSOCK names a socket.
bool available();

// Whether SWAYSOCK names a socket and Sway answers on it.
bool answers();

// The reply to a message of this type with this payload, parsed; nullopt without Sway, when the
// socket does not answer within a few seconds, or when the reply is not JSON.
std::optional<nlohmann::json> request(std::uint32_t type, const std::string& payload = {});

// One application window of the tree (a view), as the window manager needs it.
struct View {
    std::int64_t con_id = 0;
    std::optional<std::int32_t> pid;
    // Its app_id, or for an X11 window (XWayland) the class of its WM_CLASS; empty when neither.
    std::string app_id;
    std::optional<std::string> title;
    // The outer frame: borders and title bar included, layout coordinates.
    Rect frame;
    bool floating = false;
    bool focused = false;
    // Where windows go on its workspace: the output less the bars (and the outer gaps).
    Rect usable_area;
};

// Every view of the tree in tree order (tiled before floating within a workspace), the hidden
// scratchpad's left out.
std::vector<View> views(const nlohmann::json& tree);

// The usable area of the focused workspace, from a get_tree reply.
std::optional<Rect> focused_usable_area(const nlohmann::json& tree);

// The application id of the focused window (its app_id, or for an X11 window its WM_CLASS class).
std::optional<std::string> focused_app_id();

} // namespace brumeta::platform::linux_desktop::sway_ipc
