// Web views: one shared web process, the command bridge with replies, events to the pages.
// Main thread only.
#pragma once

#include <string>

#include "platform/linux/session/shell_state.hpp"

namespace brumeta::platform::linux_desktop {

// Creates the web context (custom schemes, settings) and the view of `w`; the first view
// created is the one the others are related to, so all of them share one web process.
void create_view(ShellWindow& w);

// Starts loading the document into `w`'s view (once; again after the web process ended).
void load_page(ShellWindow& w);

// Whether a web process is there (started with the views, or by a load since it last ended).
bool web_process_running();

// Ends the shared web process to give its memory back. Every page counts as never loaded: the
// next show starts a new process and loads its page again; scripts for pages are dropped, as
// for pages never loaded.
void end_web_process();

// Runs `script` in `w`'s page: at once when the page is ready, queued while it loads,
// dropped when the page was never loaded (it reads fresh state when it loads).
void run_in_page(ShellWindow& w, const std::string& script);

// Builds the script that dispatches a `brumeta:event` with `event` and `payload`.
std::string event_script(const std::string& event, const shell::Json& payload);

} // namespace brumeta::platform::linux_desktop
