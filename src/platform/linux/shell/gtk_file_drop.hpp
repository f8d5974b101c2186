// Files dropped on a window reach its page as a list of absolute paths. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/linux/session/shell_state.hpp"

namespace brumeta::platform::linux_desktop {

// The window, rather than its web view, becomes the drop target for file lists: the page gets
// the paths through a `brumeta:drop` event, which a browser-style drop (File objects, no
// paths) could not give it.
void accept_file_drops(ShellWindow& w);

// The script that hands `paths` to the page.
std::string drop_script(const std::vector<std::string>& paths);

} // namespace brumeta::platform::linux_desktop
