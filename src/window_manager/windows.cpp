#include "window_manager/windows.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <unistd.h>

namespace brumeta::window_manager::windows {

namespace desktop = platform::windows;
using Clock = std::chrono::steady_clock;

namespace rules {
namespace {

const desktop::Listed* find(const List& list, Window window) {
    const auto it = std::ranges::find(list, window.id, &desktop::Listed::id);
    return it == list.end() ? nullptr : &*it;
}

} // namespace

std::optional<Window> focused(const List& list) {
    const auto it = std::ranges::find(list, true, &desktop::Listed::focused);
    return it == list.end() ? std::nullopt : std::optional{Window{it->id}};
}

std::optional<std::int32_t> pid_of(const List& list, Window window) {
    const auto* w = find(list, window);
    return w != nullptr ? w->pid : std::nullopt;
}

std::vector<Window> of_pid(const List& list, std::int32_t pid) {
    std::vector<Window> out;
    for (const auto& w : list) {
        if (w.pid == pid) {
            out.push_back({w.id});
        }
    }
    return out;
}

std::vector<Window> of_same_app(const List& list, Window window) {
    const auto* self = find(list, window);
    std::vector<Window> out;
    if (self == nullptr) {
        return out;
    }
    for (const auto& w : list) {
        const bool same = !self->app_id.empty()
                              ? w.app_id == self->app_id
                              : w.id == self->id || (self->pid && w.app_id.empty() && w.pid == self->pid);
        if (same) {
            out.push_back({w.id});
        }
    }
    return out;
}

std::vector<Description> describe(const List& list, const std::vector<Window>& windows) {
    std::vector<Description> out(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (const auto* w = find(list, windows[i])) {
            out[i] = {.title = w->title, .frame = w->frame};
        }
    }
    return out;
}

std::vector<RunningApp> running_apps(const List& list, std::int32_t own_pid) {
    std::vector<RunningApp> out;
    for (const auto& w : list) {
        if (!w.pid || *w.pid == own_pid || w.app_id.empty()) {
            continue;
        }
        if (std::ranges::none_of(out, [&](const RunningApp& a) { return a.pid == *w.pid; })) {
            out.push_back({.pid = *w.pid, .app_id = w.app_id});
        }
    }
    return out;
}

Rect whole_pixels(const Rect& frame) {
    const double left = std::round(frame.x);
    const double top = std::round(frame.y);
    return {left, top, std::round(frame.x + frame.width) - left, std::round(frame.y + frame.height) - top};
}

std::vector<FrameChange> merged(const std::vector<FrameChange>& changes) {
    std::vector<FrameChange> out;
    for (const auto& c : changes) {
        std::erase_if(out, [&](const FrameChange& o) { return o.window == c.window; });
        out.push_back({c.window, whole_pixels(c.frame)});
    }
    return out;
}

bool arrived(const List& list, const FrameChange& wanted) {
    const auto* w = find(list, wanted.window);
    if (w == nullptr || !w->frame) {
        return true;
    }
    return !w->held && whole_pixels(*w->frame) == wanted.frame;
}

} // namespace rules

namespace {

List or_empty(std::expected<List, std::string> list) {
    return list ? std::move(*list) : List{};
}

std::int32_t own_pid() {
    return static_cast<std::int32_t>(::getpid());
}

// Reads the list every `pace.poll` until `done` holds of it or `budget` passed; the last list
// read, or why none could be.
template <typename Done>
std::expected<List, std::string> settle(const desktop::Pace& pace, Clock::duration budget, Done&& done) {
    const auto deadline = Clock::now() + budget;
    while (true) {
        auto now = listed();
        if (!now || done(*now) || Clock::now() >= deadline) {
            return now;
        }
        std::this_thread::sleep_for(pace.poll);
    }
}

std::string not_moved(std::size_t unmoved, std::size_t asked) {
    if (asked == 1) {
        return "il desktop non ha spostato la finestra";
    }
    return "il desktop non ha spostato " + std::to_string(unmoved) + " finestre su " + std::to_string(asked);
}

} // namespace

std::expected<List, std::string> listed() {
    return desktop::list();
}

std::optional<Window> focused_window() {
    return rules::focused(or_empty(listed()));
}

std::vector<Window> windows_of_pid(std::int32_t pid) {
    return rules::of_pid(or_empty(listed()), pid);
}

std::vector<Window> windows_of_same_app(Window window) {
    return rules::of_same_app(or_empty(listed()), window);
}

std::optional<Rect> frame(Window window) {
    return describe({window}).at(0).frame;
}

std::optional<std::string> title(Window window) {
    return describe({window}).at(0).title;
}

std::vector<Description> describe(const std::vector<Window>& windows) {
    return rules::describe(or_empty(listed()), windows);
}

std::optional<std::int32_t> pid_of(Window window) {
    return rules::pid_of(or_empty(listed()), window);
}

std::vector<RunningApp> running_apps() {
    return running_apps(or_empty(listed()));
}

std::vector<RunningApp> running_apps(const List& list) {
    return rules::running_apps(list, own_pid());
}

Rect work_area_of(Window window) {
    return desktop::work_area(window.id);
}

Rect main_display_work_area() {
    return desktop::work_area(std::nullopt);
}

std::expected<void, std::string> set_frames(const std::vector<FrameChange>& changes) {
    auto wanted = rules::merged(changes);
    const auto before = listed();
    if (!before) {
        return std::unexpected(before.error());
    }
    // A window that is gone is left alone, and so is one already there.
    std::erase_if(wanted, [&](const FrameChange& c) { return rules::arrived(*before, c); });
    const std::size_t asked = wanted.size();
    const auto pace = desktop::pace();
    const auto budget = pace.settle + (std::chrono::milliseconds(5) * static_cast<int>(wanted.size()));
    // What is asked of the desktop: the wanted frames, the sizes corrected where it says so.
    std::vector<desktop::Placement> asking;
    asking.reserve(wanted.size());
    for (const auto& c : wanted) {
        asking.push_back({c.window.id, c.frame});
    }
    List now = *before;
    for (int attempt = 0; attempt < pace.attempts && !wanted.empty(); ++attempt) {
        if (auto sent = desktop::apply(asking); !sent) {
            return std::unexpected(sent.error());
        }
        auto read = settle(pace, budget, [&](const List& list) {
            return std::ranges::all_of(wanted, [&](const FrameChange& c) { return rules::arrived(list, c); });
        });
        if (!read) {
            return std::unexpected(read.error());
        }
        now = std::move(*read);
        for (std::size_t i = wanted.size(); i-- > 0;) {
            if (rules::arrived(now, wanted[i])) {
                wanted.erase(wanted.begin() + static_cast<std::ptrdiff_t>(i));
                asking.erase(asking.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            const auto got = rules::describe(now, {wanted[i].window}).at(0).frame;
            if (pace.resize_by_difference && got) {
                const auto shown = rules::whole_pixels(*got);
                asking[i].frame.width += wanted[i].frame.width - shown.width;
                asking[i].frame.height += wanted[i].frame.height - shown.height;
            }
        }
    }
    // Only a window that did not change at all is a failure: one that keeps a size of its own
    // (a fixed or stepped size) still went where it could.
    const auto unmoved = std::ranges::count_if(wanted, [&](const FrameChange& c) {
        const auto was = rules::describe(*before, {c.window}).at(0).frame;
        const auto is = rules::describe(now, {c.window}).at(0).frame;
        return was && is && *was == *is;
    });
    if (unmoved > 0) {
        return std::unexpected(not_moved(static_cast<std::size_t>(unmoved), asked));
    }
    return {};
}

std::expected<void, std::string> set_frame(Window window, const Rect& target) {
    return set_frames({{window, target}});
}

void raise_and_focus(Window window) {
    if (!desktop::activate(window.id)) {
        return;
    }
    // The next press (another cycle) must see the new focus.
    const auto pace = desktop::pace();
    (void)settle(pace, pace.settle, [&](const List& list) { return rules::focused(list) == window; });
}

} // namespace brumeta::window_manager::windows
