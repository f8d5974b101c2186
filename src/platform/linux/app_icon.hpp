// The application's icon, drawn once per run into the user's runtime directory.
#pragma once

#include <string>

namespace brumeta::platform::linux_desktop {

// Absolute path of the icon as a PNG file; empty when it could not be written.
// Main thread only (the first call draws it).
const std::string& app_icon_path();

} // namespace brumeta::platform::linux_desktop
