// What the web process is started with, and kept from the programs this app launches: the one
// environment every program brumeta starts gets (desktop launches through GIO, Taskwarrior).
//
// The pages' JavaScript runs on the engine's interpreter and baseline JIT only: the optimising
// tier (DFG, and FTL above it) compiles hot functions anew in every panel and keeps their code
// and profiles, which made the web process grow by 8 MiB over a few hundred shows before it
// levelled off. Without it the process stays within a few MiB of where it started, and the
// panels show as fast (measured side by side with the panel benchmark). The engine reads its
// options from the environment of the process it runs in, and WebKit spawns the web process
// with this process's environment; a value the person set is left alone.
#pragma once

#include <string>
#include <vector>

#include <gio/gio.h>

namespace brumeta::platform::linux_desktop {

// First thing in the shell's start, before any other thread exists.
void prepare_web_process_environment();

// The environment of a program the app starts: this process's, less what was set here for the
// web process only ("NAME=value" entries).
std::vector<std::string> launched_program_environment();

// The same policy for a launch through GIO: leaves out what was set for the web process only.
void keep_web_process_environment_out(GAppLaunchContext* context);

} // namespace brumeta::platform::linux_desktop
