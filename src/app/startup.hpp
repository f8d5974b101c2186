// Start-up and the life of the process.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/shell.hpp"

namespace brumeta::app {

struct StartupOptions {
    // Use this data directory instead of the user's (the devhost and tests).
    std::optional<std::filesystem::path> data_dir;
};

// The setup step: data directory, database, take-over, tray, click monitor, module
// synchronisation, the "modules://changed" listener, accessory policy. Main thread, once.
std::expected<void, std::string> setup(const StartupOptions& options);

// The directory chosen by `setup`.
const std::filesystem::path& data_dir();

// What the shell is built with: setup, the window-event handler and the dispatcher.
platform::shell::Callbacks shell_callbacks(StartupOptions options);

// The entry point: builds and runs the shell; returns the process's exit status.
int run(StartupOptions options = {});

// The program: without arguments `run`; with a remote command (`--toggle`, `--action`) it asks
// the running instance and ends. `arguments` excludes the program name.
int run_program(std::span<const std::string> arguments);

} // namespace brumeta::app
