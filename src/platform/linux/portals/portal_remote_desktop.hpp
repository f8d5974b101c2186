// Synthetic keys through the desktop's RemoteDesktop portal (KDE, GNOME): one keyboard session
// for the life of the process, asked for with persist_mode 2 so that the person consents once
// and later starts restore it from the token kept in the settings store.
#pragma once

#include "platform/keyboard.hpp"

namespace brumeta::platform::linux_desktop::portal_remote_desktop {

// Whether the session's portal offers RemoteDesktop with a keyboard. Asks once; any thread.
bool offered();

// Posts the key-down and key-up pair once the session runs (the first key starts it; keys wait
// for the person's consent where the desktop asks for it). Any thread.
void post_key(keyboard::KeyCode key, keyboard::Modifiers modifiers);

} // namespace brumeta::platform::linux_desktop::portal_remote_desktop
