// Desktop Entry files (freedesktop.org): quoting of the Exec key.
#pragma once

#include <string>
#include <string_view>

namespace brumeta::platform::linux_desktop {

// The value of an Exec key that runs `program` with no arguments, whatever characters its
// path holds (spaces, quotes, dollar signs, backslashes, percent signs).
std::string exec_value(std::string_view program);

} // namespace brumeta::platform::linux_desktop
