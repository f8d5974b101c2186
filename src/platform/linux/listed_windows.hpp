#pragma once
// The windows a compositor lists in one answer (Sway's tree, a KWin script's list), and what the
// window manager asks of such a list: the same questions whichever compositor answered.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility.hpp"
#include "platform/types.hpp"

namespace brumeta::platform::linux_desktop::listed_windows {

struct ListedWindow {
    accessibility::Window window;
    std::optional<std::int32_t> pid;
    // The application: a Wayland app_id, or the class of an X11 window's WM_CLASS; empty when
    // the window names neither.
    std::string app_id;
    std::optional<std::string> title;
    // The outer frame, decorations included.
    Rect frame;
    bool focused = false;
};

using List = std::vector<ListedWindow>;

const ListedWindow* find(const List& list, accessibility::Window window);
std::optional<accessibility::Window> focused(const List& list);
std::optional<std::int32_t> pid_of(const List& list, accessibility::Window window);
std::vector<accessibility::Window> of_pid(const List& list, std::int32_t pid);
// The windows with the app_id of `window`, in list order. A window that names no application
// stands for its process: the windows of that process that name none either; without a pid,
// for itself alone. Empty when `window` is not listed.
std::vector<accessibility::Window> of_same_app(const List& list, accessibility::Window window);
// Side by side with `windows`: the title and frame of each one listed, nothing for the others.
std::vector<accessibility::Description> describe(const List& list,
                                                 const std::vector<accessibility::Window>& windows);
// One entry per process with an application id, in list order, the windows of `own_pid` (our
// own settings window and panels) left out.
std::vector<accessibility::RunningApp> running_apps(const List& list, std::int32_t own_pid);

} // namespace brumeta::platform::linux_desktop::listed_windows
