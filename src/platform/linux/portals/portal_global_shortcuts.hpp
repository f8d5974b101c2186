// Global hotkeys through the desktop's GlobalShortcuts portal (KDE Plasma 5.27+, GNOME 48+,
// Hyprland): one portal session holds every registered hotkey as a shortcut with its id, its
// Italian description and the stored combination as the preferred trigger; the desktop decides
// the key and reports it. Activations arrive as hotkey events like a grabbed key's.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "platform/hotkey_facility.hpp"
#include "platform/types.hpp"

namespace brumeta::platform::linux_desktop::portal_shortcuts {

// Whether the session's portal offers GlobalShortcuts. Asks once; any thread.
bool offered();

// Connects to the session bus and opens the event channel; fails without a bus.
std::expected<void, std::string> open();
// Takes the hotkey at once and binds the whole set again on the main loop: a combination this
// process holds already is refused, as with a key grab.
std::expected<void, std::string> register_hotkey(const Hotkey& hotkey, const HotkeyLabel& label);
void unregister_hotkey(const Hotkey& hotkey);
// Blocks until the desktop activates one of the shortcuts; nullopt once the channel is closed.
std::optional<hotkey_facility::Event> next_event();
void close_events();

// The key the desktop reports for the shortcut `id` ("Ctrl+Alt+V"), once it is bound.
std::optional<std::string> trigger_of(const std::string& id);
// Called on the main thread whenever the reported keys change.
void watch_triggers(std::function<void()> on_change);

} // namespace brumeta::platform::linux_desktop::portal_shortcuts
