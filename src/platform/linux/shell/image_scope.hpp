// Which files the image scheme may serve: regular files whose real path lies inside one folder.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace brumeta::platform::linux_desktop {

// Opens, read-only, the file that `encoded_path` (an absolute path whose segments are
// percent-encoded) names, when its real path lies strictly inside `root`'s real path and it
// is a regular file. Returns the open descriptor (the caller closes it) or why it was refused.
std::expected<int, std::string> open_image_in_scope(const std::filesystem::path& root,
                                                    std::string_view encoded_path);

} // namespace brumeta::platform::linux_desktop
