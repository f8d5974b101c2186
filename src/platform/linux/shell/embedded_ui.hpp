// The front end's files, compiled into the executable from ui/dist by the build.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace brumeta::platform::linux_desktop {

struct EmbeddedFile {
    std::string_view path; // "/index.html", "/assets/index-1a2b.js", ...
    const unsigned char* data;
    std::size_t size;
};

std::span<const EmbeddedFile> embedded_ui_files();

} // namespace brumeta::platform::linux_desktop
