// The clipboard manager module's row and synchronisation.
#pragma once

#include <filesystem>

#include "modules/module.hpp"

namespace brumeta::clipboard {

const modules::Module& module();

// Start-up: the views' images come from the images folder, whose files no entry refers to are
// removed.
void start(const std::filesystem::path& data_dir);

// Stores whether the poller captures, drops the module's hotkey and, when enabled, registers
// it again and starts the poller thread if it is not running yet.
void sync(bool enabled);

} // namespace brumeta::clipboard
