// Evaluates a function body in one window's page and waits for its (awaited) result.
// Used by the shell's integration tests to observe the pages as a user would.
#pragma once

#include <expected>
#include <string>

namespace brumeta::platform::linux_desktop {

// Call from any thread but the main one. The body may `await`; its value comes back as JSON
// text (an undefined value as "null"); a thrown error as its message.
std::expected<std::string, std::string> evaluate_in_page(const std::string& label, const std::string& body);

} // namespace brumeta::platform::linux_desktop
