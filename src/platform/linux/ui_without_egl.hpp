// This process only shows what the web process has painted: with hardware acceleration off and
// the DMA-BUF renderer off, the pages reach it as pixels in shared memory and are drawn with
// cairo. WebKit still sets up EGL in it, which maps the GL driver and, with Mesa, its LLVM
// (about 29 MiB that stay for the life of the process). So EGL is left out of this process:
// before GTK starts, the EGL vendor list is pointed at nothing, and it is put back once the web
// context exists, before the web process (which needs EGL) is spawned.
//
// Should a WebKit refuse to run without EGL here and end the process, the marker file this
// leaves during those steps is still there at the next start, which then keeps EGL, as do
// all later ones. BRUMETA_UI_EGL=1 keeps it too, as does an EGL vendor list set by the person.
#pragma once

namespace brumeta::platform::linux_desktop {

// First thing in the shell's start, before any other thread exists.
void leave_egl_out_of_this_process();

// Right after the web context was created, before the first view.
void ui_egl_settled();

} // namespace brumeta::platform::linux_desktop
