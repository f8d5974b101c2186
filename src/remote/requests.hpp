// What the running instance does with a remote request: toggle a window by its label, or run a
// module's action by its name, when the module behind it is on.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "platform/remote.hpp"

namespace brumeta::remote {

// The labels `--toggle` takes: "settings", then each panel's in registry order.
std::vector<std::string> toggle_labels();

// Whether the label or action exists at all (what a sender can tell without the instance);
// the error is the Italian line to show.
std::expected<void, std::string> check(const platform::remote::Request& request);

// Carries the request out and replies once it is done: toggles on the calling (main) thread,
// actions one at a time on a worker thread, like hotkey presses, with at most four
// waiting. Refused when the label or the action is unknown, its module is off, too many actions
// wait, or the action did nothing (no focused window, a desktop that did not move it).
void carry_out(const platform::remote::Request& request, const platform::remote::Reply& reply);

// Start-up: remote requests go to `carry_out` from now on. Main thread.
void serve();

} // namespace brumeta::remote
