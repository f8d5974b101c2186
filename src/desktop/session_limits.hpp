// What a session lets no program do at all, said to the person as a sentence that starts "non
// disponibile in questa sessione ...: " and gives the reason. Not a missing permission: nothing
// the person could grant would change it. Any thread.
#pragma once

#include <optional>
#include <string>

namespace brumeta::desktop {

// The key stream snippet expansion listens to; nothing where it can be tried.
std::optional<std::string> key_stream_unavailable();

// Moving other applications' windows; nothing where it can be tried.
std::optional<std::string> window_control_unavailable();

} // namespace brumeta::desktop
