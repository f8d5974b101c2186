// The web process holds most of what the app weighs while it waits in the tray. Once every
// window has stayed hidden for a while it is ended; the next show starts a fresh one and loads
// its page again, and pages get back what a person had typed from the draft they keep in the
// shell. Main thread only.
#pragma once

namespace brumeta::platform::linux_desktop {

// Called whenever a window is shown or hidden: arms the release while nothing is shown,
// disarms it as soon as something is.
void windows_shown_changed();

} // namespace brumeta::platform::linux_desktop
