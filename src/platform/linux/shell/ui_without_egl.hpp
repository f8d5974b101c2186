// This process only shows what the web process has painted: with hardware acceleration off, a
// UI side without EGL gets the pages as pixels in shared memory and draws them with cairo
// (WebKit falls back to that when it finds no EGL display). WebKit still sets up EGL in it when
// it can, which maps the GL driver and, with Mesa, its LLVM (about 29 MiB that stay for the life
// of the process); GTK opens GLX, the same driver, to choose its visuals. So EGL is left out of this process:
// before GTK starts, the EGL vendor list is pointed at nothing, and it is put back once the web
// context exists, before the web process (which needs EGL) is spawned.
//
// Should a WebKit refuse to run without EGL here and crash the process in its set-up (the first
// seconds), a marker file in the cache folder says so and every later start keeps EGL.
// BRUMETA_UI_EGL=1 keeps it too, as does an EGL vendor list set by the person.
#pragma once

namespace brumeta::platform::linux_desktop {

// First thing in the shell's start, before any other thread exists.
void leave_egl_out_of_this_process();

// Right after the web context was created, before the first view.
void ui_egl_settled();

// The process is ending normally, or lived on well past WebKit's EGL set-up: a crash from now
// on has nothing to do with EGL.
void ui_egl_survived();

} // namespace brumeta::platform::linux_desktop
