// Asking the person for a file to write or to read, with the desktop's own dialog.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brumeta::platform::file_chooser {

enum class Purpose { save, open };

struct Request {
    Purpose purpose = Purpose::open;
    std::string title;
    std::string suggested_name; // saving only: the name the dialog starts with
};

// Shows the dialog and waits until the person chooses (the path) or cancels (nothing). Call it
// from a thread other than the main one: the dialog runs on the main loop meanwhile.
std::optional<std::filesystem::path> choose(const Request& request);

} // namespace brumeta::platform::file_chooser
