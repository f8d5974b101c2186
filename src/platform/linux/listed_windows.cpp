#include "platform/linux/listed_windows.hpp"

#include <algorithm>

namespace brumeta::platform::linux_desktop::listed_windows {

namespace ax = accessibility;

const ListedWindow* find(const List& list, ax::Window window) {
    const auto it = std::ranges::find(list, window, &ListedWindow::window);
    return it == list.end() ? nullptr : &*it;
}

std::optional<ax::Window> focused(const List& list) {
    const auto it = std::ranges::find(list, true, &ListedWindow::focused);
    return it == list.end() ? std::nullopt : std::optional{it->window};
}

std::optional<std::int32_t> pid_of(const List& list, ax::Window window) {
    const auto* w = find(list, window);
    return w != nullptr ? w->pid : std::nullopt;
}

std::vector<ax::Window> of_pid(const List& list, std::int32_t pid) {
    std::vector<ax::Window> out;
    for (const auto& w : list) {
        if (w.pid == pid) {
            out.push_back(w.window);
        }
    }
    return out;
}

std::vector<ax::Window> of_same_app(const List& list, ax::Window window) {
    const auto* self = find(list, window);
    std::vector<ax::Window> out;
    if (self == nullptr) {
        return out;
    }
    for (const auto& w : list) {
        const bool same = !self->app_id.empty() ? w.app_id == self->app_id
                                                : w.window == self->window ||
                                                      (self->pid && w.app_id.empty() && w.pid == self->pid);
        if (same) {
            out.push_back(w.window);
        }
    }
    return out;
}

std::vector<ax::Description> describe(const List& list, const std::vector<ax::Window>& windows) {
    std::vector<ax::Description> out(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (const auto* w = find(list, windows[i])) {
            out[i] = {.title = w->title, .frame = w->frame};
        }
    }
    return out;
}

std::vector<ax::RunningApp> running_apps(const List& list, std::int32_t own_pid) {
    std::vector<ax::RunningApp> out;
    for (const auto& w : list) {
        if (!w.pid || *w.pid == own_pid || w.app_id.empty()) {
            continue;
        }
        if (std::ranges::none_of(out, [&](const ax::RunningApp& a) { return a.pid == *w.pid; })) {
            out.push_back({.pid = *w.pid, .app_id = w.app_id});
        }
    }
    return out;
}

} // namespace brumeta::platform::linux_desktop::listed_windows
