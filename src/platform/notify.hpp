// Desktop notifications. Any thread; returns at once, the notification follows.
#pragma once

#include <string>

namespace brumeta::platform::notify {

// Shows a notification with `title` and `body`. With no notification service (or any other
// failure) nothing is shown and nothing is reported.
void show(const std::string& title, const std::string& body);

} // namespace brumeta::platform::notify
