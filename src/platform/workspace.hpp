// Opening things with the desktop's default handlers.
#pragma once

#include <expected>
#include <string>

namespace brumeta::platform::workspace {

// Opens a system settings address (one of the permission panes); does not wait for it.
// Fails with the system's error text when nothing could be started.
std::expected<void, std::string> open_settings_address(const std::string& address);

// Opens a file or folder as the desktop would (an application entry is launched, anything
// else goes to its default handler); does not wait. Fails with the system's error text.
std::expected<void, std::string> open_path(const std::string& path);

// Shows the file selected in the file manager (or, failing that, opens its folder).
std::expected<void, std::string> reveal_file(const std::string& path);

} // namespace brumeta::platform::workspace
