// The clipboard of a Wayland session through the compositor's data-control protocol
// (ext-data-control-v1 where the compositor offers it, else zwlr_data_control_manager_v1):
// every new selection is seen without the focus, and what brumeta writes becomes the selection
// without the focus. The functions mirror the pasteboard seam. Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/pasteboard.hpp"

namespace brumeta::platform::linux_desktop::data_control {

// The protocol in use ("ext-data-control-v1" or "wlr-data-control-unstable-v1"), or nullopt
// when there is no Wayland display or its compositor offers neither. The first call connects
// to the display named by WAYLAND_DISPLAY and starts the thread that follows the selection.
std::optional<std::string> protocol();

// Grows by one with each new selection (another application's copy or ours) and when the
// selection is cleared.
std::int64_t change_count();
// Calls `notify` on the selection thread right after each change (it must return quickly).
void notify_changes(std::function<void()> notify);

// The MIME types of the current selection.
std::vector<std::string> types();
// The current selection's text (UTF-8), read from its owner now; nullopt when it offers none,
// sends invalid UTF-8, or does not finish sending within a few seconds; TooLarge once it has
// sent more than `limit` bytes (the rest is not read).
pasteboard::Read read_text(std::size_t limit);
// The current selection's PNG bytes, read likewise.
pasteboard::Read read_png(std::size_t limit);

// Makes brumeta the owner of the selection with this text, or these PNG bytes; true once the
// compositor has taken the new selection, false when it has not within a few seconds (or the
// connection is lost).
bool write_text(const std::string& text);
bool write_png(const std::string& png);

} // namespace brumeta::platform::linux_desktop::data_control
