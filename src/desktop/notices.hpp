// What the desktop brumeta runs on lacks, said once at the top of the settings window: no tray
// to show its icon in (then the settings window opens by itself, since nothing else could open
// it), or a Wayland session, where hotkeys, snippets and window control reach X11 applications only
// (brumeta on XWayland) or none yet (brumeta as a native client).
#pragma once

#include <string>
#include <vector>

namespace brumeta::desktop {

// Sent to the settings window whenever the lines change.
inline constexpr const char* notices_event = "desktop://notices";

inline constexpr const char* no_tray_notice =
    "L'icona di brumeta ha bisogno di un'area di notifica su questo desktop (su GNOME, l'estensione "
    "AppIndicator): finché non c'è, le impostazioni si aprono da sole.";
inline constexpr const char* wayland_notice =
    "Sessione Wayland: scorciatoie globali, espansione degli snippet e gestione delle finestre "
    "funzionano solo con le applicazioni X11 (XWayland).";
inline constexpr const char* native_wayland_notice =
    "Sessione Wayland: brumeta non può ancora registrare scorciatoie globali, espandere gli snippet, "
    "incollare nelle altre applicazioni (il testo resta negli appunti), vedere le copie fatte altrove "
    "né spostare le finestre; i pannelli si aprono dal menu dell'icona.";

// The lines to show now, in this order: the tray's, the session's.
std::vector<std::string> notices();

// Start-up, once the tray icon exists: writes the Wayland line on standard error, shows the
// settings window when no tray host exists and again whenever the host goes away. Main thread.
void watch();

} // namespace brumeta::desktop
