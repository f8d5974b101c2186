// The kind of desktop session brumeta runs in.
#pragma once

namespace brumeta::platform::session {

// True in a Wayland session, where brumeta talks to X11 through XWayland: key grabs, the key
// stream and window control reach only the applications that run on X11 there. Any thread.
bool is_wayland();

} // namespace brumeta::platform::session
