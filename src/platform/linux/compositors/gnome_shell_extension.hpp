// brumeta's GNOME Shell extension (gnome_shell/extension/), called over the session bus: the
// clipboard, key grabs, key presses, placement of our panels and other applications' windows,
// lent by the shell where GNOME gives an ordinary client none of them. The extension answers
// only the connection that owns our bus name, brumeta's own session connection
// (glib::session_bus()), so every call goes through that one. Any thread unless said otherwise.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace brumeta::platform::linux_desktop::gnome_extension {

// The extension's uuid, as `gnome-extensions enable` takes it.
inline constexpr const char* uuid = "brumeta@mirapo.com";

// Whether the extension is enabled in the running shell. Asks once.
bool offered();

// --- clipboard ---
std::int64_t change_count();
void notify_changes(std::function<void()> notify);
std::vector<std::string> clipboard_types();
std::optional<std::string> read_text();
std::optional<std::string> read_png();
// False when the shell did not take it.
bool write_text(const std::string& text);
bool write_png(const std::string& png);

// --- keys ---
// The accelerator the shell grabs for a hotkey ("<Control><Alt>v").
std::string accelerator_of(const Hotkey& hotkey);
std::expected<void, std::string> grab(const Hotkey& hotkey);
void ungrab(const Hotkey& hotkey);
// Opens the channel of presses (again, after close_presses).
void open_presses();
// Blocks until a grabbed key is pressed; the hotkey's id, or nothing once closed.
std::optional<std::uint32_t> next_press();
void close_presses();
// Presses the key with this evdev code, Control and Shift held as asked, and releases them all;
// false when the shell did not.
bool press(std::uint32_t evdev_key, bool control, bool shift);
std::optional<std::string> focused_window_class();

// --- our windows --- Main thread.
// Centres our mapped window with this title on the monitor with the pointer and activates it;
// does not wait for the shell.
void show_window(const std::string& title);

// --- the top bar ---
// Shows brumeta's icon with `model_json` ({icon, label, items: [{id, label, enabled, separator}]})
// in the top bar, or removes it for a model without items; does not wait for the shell.
void set_tray(const std::string& model_json);
// Receives the id of each item chosen in the top bar's menu, on the main loop.
void on_tray_choice(std::function<void(const std::string& item_id)> choose);
// Runs `again` on the main loop each time the extension is enabled anew (the shell dropped what
// it held for us: the top bar's icon, the grabs).
void on_extension_ready(std::function<void()> again);

// --- other applications' windows ---
// Every normal window, dialog and utility window as JSON: [{id, x, y, width, height, app, pid,
// focused, title, minimized}]; nothing when the shell did not answer.
std::optional<std::string> windows_json();
// Moves and sizes windows' outer frames ([{id, x, y, width, height}], whole pixels); false when
// a window was not found or the shell did not answer.
bool set_frames_json(const std::string& frames);
bool activate(const std::string& id);
// The work area of the monitor of the window `id` (the primary monitor's for "").
std::optional<Rect> work_area(const std::string& id);
std::optional<Rect> display_bounds();

} // namespace brumeta::platform::linux_desktop::gnome_extension
