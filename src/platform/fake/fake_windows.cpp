// In-memory windows of other applications: the fake behind the window operations.
#include <functional>
#include <mutex>

#include "platform/accessibility.hpp"
#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"

namespace brumeta::platform {
namespace {

namespace fa = fake::accessibility;

struct LiveWindow {
    std::uint64_t id = 0;
    fa::Window window;
};
struct LiveApp {
    std::int32_t pid = 0;
    std::string app_id;
    std::vector<LiveWindow> windows;
};

struct State {
    std::mutex mutex;
    std::vector<LiveApp> apps;
    std::optional<std::uint64_t> focused;
    std::optional<Rect> work_area;
    std::vector<std::string> log;
    std::function<void(std::int32_t)> on_listed;
    bool refuse = false;
    std::uint64_t next_id = 1;
};

State& state() {
    // Never destroyed: the hotkey listener may still use it while the process exits.
    static auto& s = *new State;
    return s;
}

struct Found {
    LiveApp* app = nullptr;
    LiveWindow* window = nullptr;
    std::size_t index = 0;
};

// Caller holds the lock.
Found find(State& s, std::uint64_t id) {
    for (auto& app : s.apps) {
        for (std::size_t i = 0; i < app.windows.size(); ++i) {
            if (app.windows[i].id == id) {
                return {&app, &app.windows[i], i};
            }
        }
    }
    return {};
}

std::string log_entry(const char* what, const Found& f) {
    return std::string(what) + ":" + std::to_string(f.app->pid) + ":" + std::to_string(f.index);
}

} // namespace

namespace fake::detail {
void reset_windows() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.apps.clear();
    s.focused.reset();
    s.work_area.reset();
    s.log.clear();
    s.on_listed = nullptr;
    s.refuse = false;
}
} // namespace fake::detail

namespace fake::accessibility {

void set_desktop(Desktop desktop) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.apps.clear();
    s.focused.reset();
    for (std::size_t a = 0; a < desktop.apps.size(); ++a) {
        auto& in = desktop.apps[a];
        LiveApp app{.pid = in.pid, .app_id = std::move(in.app_id), .windows = {}};
        for (std::size_t w = 0; w < in.windows.size(); ++w) {
            const auto id = s.next_id++;
            if (desktop.focused && desktop.focused->app == a && desktop.focused->window == w) {
                s.focused = id;
            }
            app.windows.push_back({.id = id, .window = std::move(in.windows[w])});
        }
        s.apps.push_back(std::move(app));
    }
}

Desktop desktop() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    Desktop out;
    for (std::size_t a = 0; a < s.apps.size(); ++a) {
        App app{.pid = s.apps[a].pid, .app_id = s.apps[a].app_id, .windows = {}};
        for (std::size_t w = 0; w < s.apps[a].windows.size(); ++w) {
            app.windows.push_back(s.apps[a].windows[w].window);
            if (s.focused == s.apps[a].windows[w].id) {
                out.focused = WindowIndex{.app = a, .window = w};
            }
        }
        out.apps.push_back(std::move(app));
    }
    return out;
}

void set_work_area(std::optional<Rect> area) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.work_area = area;
}

std::vector<std::string> window_log() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.log;
}

void close_window(WindowIndex which) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (which.app < s.apps.size() && which.window < s.apps[which.app].windows.size()) {
        auto& windows = s.apps[which.app].windows;
        if (s.focused == windows[which.window].id) {
            s.focused.reset();
        }
        windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(which.window));
    }
}

void on_windows_listed(std::function<void(std::int32_t pid)> hook) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.on_listed = std::move(hook);
}

void refuse_moves(bool refuse) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.refuse = refuse;
}

} // namespace fake::accessibility

Rect accessibility::main_display_work_area() {
    auto& s = state();
    {
        std::scoped_lock lock(s.mutex);
        if (s.work_area) {
            return *s.work_area;
        }
    }
    return fake::detail::main_display_bounds();
}

std::optional<accessibility::Window> accessibility::focused_window() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (!s.focused) {
        return std::nullopt;
    }
    return Window{*s.focused};
}

std::vector<accessibility::Window> accessibility::windows_of_pid(std::int32_t pid) {
    auto& s = state();
    std::vector<Window> out;
    std::function<void(std::int32_t)> hook;
    {
        std::scoped_lock lock(s.mutex);
        for (const auto& app : s.apps) {
            if (app.pid == pid) {
                for (const auto& w : app.windows) {
                    out.push_back({w.id});
                }
            }
        }
        hook = s.on_listed;
    }
    if (hook) {
        hook(pid);
    }
    return out;
}

std::vector<accessibility::Window> accessibility::windows_of_same_app(Window window) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    std::vector<Window> out;
    const auto f = find(s, window.id);
    if (f.app == nullptr) {
        return out;
    }
    for (const auto& app : s.apps) {
        const bool same = f.app->app_id.empty() ? &app == f.app : app.app_id == f.app->app_id;
        if (same) {
            for (const auto& w : app.windows) {
                out.push_back({w.id});
            }
        }
    }
    return out;
}

std::optional<Rect> accessibility::frame(Window window) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    const auto f = find(s, window.id);
    return f.window != nullptr ? f.window->window.frame : std::nullopt;
}

std::optional<std::string> accessibility::title(Window window) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    const auto f = find(s, window.id);
    return f.window != nullptr ? f.window->window.title : std::nullopt;
}

void accessibility::set_frame(Window window, const Rect& target) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    const auto f = find(s, window.id);
    if (f.window == nullptr) {
        return;
    }
    s.log.push_back(log_entry("frame", f));
    if (!s.refuse && f.window->window.frame) {
        f.window->window.frame = target;
    }
}

std::vector<accessibility::Description> accessibility::describe(const std::vector<Window>& windows) {
    std::vector<Description> out;
    out.reserve(windows.size());
    for (const auto& w : windows) {
        out.push_back({title(w), frame(w)});
    }
    return out;
}

void accessibility::set_frames(const std::vector<FrameChange>& changes) {
    for (const auto& c : changes) {
        set_frame(c.window, c.frame);
    }
}

void accessibility::raise_and_focus(Window window) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    const auto f = find(s, window.id);
    if (f.window == nullptr) {
        return;
    }
    s.log.push_back(log_entry("raise", f));
    s.focused = window.id;
}

std::optional<std::int32_t> accessibility::pid_of(Window window) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    const auto f = find(s, window.id);
    if (f.app == nullptr) {
        return std::nullopt;
    }
    return f.app->pid;
}

std::vector<accessibility::RunningApp> accessibility::running_apps() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    std::vector<RunningApp> out;
    for (const auto& app : s.apps) {
        if (!app.app_id.empty()) {
            out.push_back({.pid = app.pid, .app_id = app.app_id});
        }
    }
    return out;
}

} // namespace brumeta::platform
