// brumeta's icon in GNOME Shell's top bar, through brumeta's extension, where no StatusNotifier
// host shows the tray (stock GNOME): the same menu and text beside the icon as the tray's. The
// tray (ayatana_tray.cpp) hands every change here; tray_host.cpp says whether the top bar is the
// place to show it. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/types.hpp"

namespace brumeta::platform::linux_desktop::gnome_tray {

// The icon's menu; `on_select` receives the id of every item chosen in the top bar.
void set_menu(const Menu& menu, std::function<void(const std::string& item_id)> on_select);
// The text beside the icon (the pomodoro's countdown), or none.
void set_title(const std::optional<std::string>& title);
// Whether the top bar shows the icon: true where the extension is there and no StatusNotifier
// host runs. The icon goes when it turns false.
void show_in_top_bar(bool show);

} // namespace brumeta::platform::linux_desktop::gnome_tray
