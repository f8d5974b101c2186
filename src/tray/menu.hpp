// The tray icon's menu: title, one line per module, settings and quit.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.hpp"

namespace brumeta::tray {

inline constexpr const char* icon_id = "brumeta-tray";

// The name a person sees for a module id; "Modulo" for anything unknown.
std::string display_name(std::string_view module_id);

// The accelerator text shown beside a panel module's item, if any.
std::optional<std::string> overlay_hotkey_accelerator(std::string_view module_id);

// The menu for the modules' state at the time of the call.
std::expected<platform::Menu, std::string> build_menu();

// Creates the icon with its menu; an error aborts start-up.
std::expected<void, std::string> setup();

// Rebuilds the menu and gives it to the icon; on any failure the old menu stays.
void rebuild();

// What choosing the item `item_id` does.
void handle_menu_event(const std::string& item_id);

} // namespace brumeta::tray
