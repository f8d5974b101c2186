// The application's icon: the installed scalable one when the program runs from an installed
// tree, otherwise a picture drawn once per run into the user's runtime directory.
#pragma once

#include <optional>
#include <string>

namespace brumeta::platform::linux_desktop {

struct ThemeIcon {
    std::string name;       // "com.mirapo.brumeta"
    std::string theme_path; // the icons folder that holds hicolor/scalable/apps/<name>.svg
};

// The icon installed beside the running executable (<prefix>/bin/brumeta and
// <prefix>/share/icons/hicolor/scalable/apps/com.mirapo.brumeta.svg), e.g. by the package;
// nothing when the program runs from a build tree.
std::optional<ThemeIcon> installed_app_icon();

// Absolute path of the drawn icon as a PNG file; empty when it could not be written.
// Main thread only (the first call draws it).
const std::string& app_icon_path();

} // namespace brumeta::platform::linux_desktop
