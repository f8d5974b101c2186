// The thirteen window actions, in registration and listing order, and their default hotkeys.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "hotkeys/hotkey_spec.hpp"

namespace brumeta::window_manager {

inline constexpr std::array<std::string_view, 13> actions{
    "left_half",    "right_half", "top_half",     "bottom_half", "top_left", "top_right",      "bottom_left",
    "bottom_right", "left_third", "center_third", "right_third", "maximize", "cycle_same_app",
};

inline constexpr std::string_view cycle_action = "cycle_same_app";

// Exact, case-sensitive.
bool is_action(std::string_view name);

// What the action does, as a desktop that binds keys itself lists it; the name itself for a
// name that is not an action.
std::string_view description_of(std::string_view action);

// Control+Option plus the action's key; nothing for a name that is not an action.
std::optional<HotkeySpec> default_for(std::string_view action);

} // namespace brumeta::window_manager
