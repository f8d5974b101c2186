// What the desktop brumeta runs on lacks, said once at the top of the settings window: no tray
// to show its icon in (then the settings window opens by itself, since nothing else could open
// it). What works on this desktop, capability by capability, is in capabilities.hpp.
#pragma once

#include <string>
#include <vector>

namespace brumeta::desktop {

// Sent to the settings window whenever the lines change.
inline constexpr const char* notices_event = "desktop://notices";

inline constexpr const char* no_tray_notice =
    "L'icona di brumeta ha bisogno di un'area di notifica su questo desktop (su GNOME, l'estensione "
    "AppIndicator): finché non c'è, le impostazioni si aprono da sole.";

// The lines to show now: the tray's when there is no tray.
std::vector<std::string> notices();

// Start-up, once the tray icon exists: writes the XWayland line on standard error, shows the
// settings window when no tray host exists and again whenever the host goes away (the notices
// and the capability rows follow the host). Main thread.
void watch();

} // namespace brumeta::desktop
