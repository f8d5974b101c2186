// The user's task store, reached as a program. Any thread; blocks until the program ends.
#pragma once

#include <expected>
#include <string>

namespace brumeta::platform::task_store {

// Adds one task whose description is exactly `title` (never interpreted as options or
// attributes). Fails with a text that names the program: it could not be started, or it
// reported an error.
std::expected<void, std::string> add(const std::string& title);

// Where the tasks go, named as a person knows it: what the quick task panel says it sends to.
std::string destination();

} // namespace brumeta::platform::task_store
