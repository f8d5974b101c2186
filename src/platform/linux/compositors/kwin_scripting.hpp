// KWin's scripting over the session bus: a script is written to a private file, loaded
// (org.kde.KWin /Scripting loadScript), run, and reports its one result back with callDBus to an
// object on our own bus connection; then it is unloaded. Any thread; one script at a time.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace brumeta::platform::linux_desktop::kwin_scripting {

// Whether KWin's scripting interface is on the session bus. Asks once; any thread.
bool offered();

// Runs `body` (JavaScript) inside a function where `reply(value)` sends `value` back as JSON,
// and these work on KWin 5.27 and Plasma 6 alike: `windows()` (every window), `activeWindow()`,
// `activate(w)`, `idOf(w)` (its internalId as text). Returns what was replied; nothing when
// KWin is not there, refused the script, or did not reply within a few seconds.
std::optional<nlohmann::json> run(const std::string& body);

} // namespace brumeta::platform::linux_desktop::kwin_scripting
