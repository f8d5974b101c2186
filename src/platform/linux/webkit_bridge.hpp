// Web views: one shared web process, the command bridge with replies, events to the pages.
// Main thread only.
#pragma once

#include <string>

#include "platform/linux/shell_state.hpp"

namespace brumeta::platform::linux_desktop {

// Creates the web context (custom schemes, settings) and the view of `w`; the first view
// created is the one the others are related to, so all of them share one web process.
void create_view(ShellWindow& w);

// Starts loading the document into `w`'s view (once).
void load_page(ShellWindow& w);

// Runs `script` in `w`'s page: at once when the page is ready, queued while it loads,
// dropped when the page was never loaded (it reads fresh state when it loads).
void run_in_page(ShellWindow& w, const std::string& script);

// Builds the script that dispatches a `brumeta:event` with `event` and `payload`.
std::string event_script(const std::string& event, const shell::Json& payload);

} // namespace brumeta::platform::linux_desktop
