// Events from the core: delivered synchronously to the core's own listeners, then to the views.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace brumeta::events {

using Json = nlohmann::ordered_json;
using Listener = std::function<void(const Json& payload)>;

// Runs the core listeners of `event` on the calling thread (only for events to every view),
// then hands the event to the views: all of them, or only the window `target`.
void emit(const std::string& event, const Json& payload,
          const std::optional<std::string>& target = std::nullopt);

// Adds a core-side listener; listeners live until the process ends.
void listen(const std::string& event, Listener listener);

// Forgets every listener (tests).
void clear_listeners();

} // namespace brumeta::events
