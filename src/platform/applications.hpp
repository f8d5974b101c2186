// The applications installed for the user, as the desktop lists them.
#pragma once

#include <string>
#include <vector>

namespace brumeta::platform::applications {

struct Application {
    std::string name; // what the desktop shows for it
    std::string path; // what opening it takes (a desktop entry file, an application bundle)
};

// Every application the desktop would show, in precedence order: when two share a name, the
// earlier one is the one the user's setup prefers. Unreadable places are skipped silently.
// Linux: the XDG desktop entries (data-dir precedence, NoDisplay, Hidden, OnlyShowIn/NotShowIn,
// TryExec applied). macOS: the ".app" bundles of the application folders.
std::vector<Application> installed();

} // namespace brumeta::platform::applications
