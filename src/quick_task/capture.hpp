// Sending a task: to the task store first, to the local log only once it was accepted.
#pragma once

#include <expected>
#include <string>

namespace brumeta::quick_task {

// Trims the title (Unicode white space); an empty one does nothing and succeeds. Otherwise
// adds it to the task store and then logs it; a store failure logs nothing.
std::expected<void, std::string> capture(const std::string& title);

} // namespace brumeta::quick_task
