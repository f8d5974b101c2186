// The hotkey commands every module with one hotkey answers the same way.
#pragma once

#include <expected>
#include <string>

#include "modules/module.hpp"

namespace brumeta::modules {

// The stored spec, else the module's default. The module must have a hotkey.
HotkeySpec stored_hotkey(const Module& module);

// Stores the spec (not validated), then re-synchronises the module with its current flag.
std::expected<void, std::string> set_hotkey(const Module& module, const HotkeySpec& spec);

// The accelerator the tray shows next to the module's panel item; empty for none.
std::string tray_accelerator(const Module& module);

} // namespace brumeta::modules
