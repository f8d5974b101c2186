// Tray icon with a menu and a title (text shown beside the icon). Main thread only, except
// `set_title`, which may be called from any thread.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "platform/types.hpp"

namespace brumeta::platform::tray {

// Creates the icon `id` with the application's icon and `menu`; `on_select` receives the id
// of every chosen item, on the main thread.
std::expected<void, std::string> create(const std::string& id, const Menu& menu,
                                        std::function<void(const std::string& item_id)> on_select);

bool exists(const std::string& id);

// Replaces the whole menu of icon `id`.
std::expected<void, std::string> set_menu(const std::string& id, const Menu& menu);

// Sets or clears (nullopt) the title shown beside the icon.
void set_title(const std::string& id, const std::optional<std::string>& title);

// Whether something on the desktop shows tray icons now (where the menu bar always exists,
// always true). `on_change` receives every later change, on the main thread. Main thread; the
// last watcher set is the one called.
bool host_available();
void watch_host(std::function<void(bool available)> on_change);

} // namespace brumeta::platform::tray
