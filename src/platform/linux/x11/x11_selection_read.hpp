// Reading the CLIPBOARD selection of an X11 display within a limit: on a connection and a window
// of its own, so that the GTK loop is not involved and an owner with gigabytes to give is
// stopped after `limit` bytes instead of filling memory (GTK gathers a transfer whole).
// Any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/pasteboard.hpp"

namespace brumeta::platform::linux_desktop::x11_selection {

// The bytes of the first of `targets` the owner converts to (INCR transfers followed), as sent;
// nullopt when it converts to none of them, there is no display, or it does not finish within
// `timeout`. TooLarge as soon as the owner has more than `limit` bytes to give; the transfer is
// then abandoned (its window is destroyed, so the owner stops sending).
pasteboard::Read read(std::span<const std::string_view> targets, std::size_t limit,
                      std::chrono::milliseconds timeout);

} // namespace brumeta::platform::linux_desktop::x11_selection
