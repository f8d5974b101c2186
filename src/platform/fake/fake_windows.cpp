// In-memory windows of other applications: the fake desktop behind the window list.
#include <functional>
#include <mutex>

#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"
#include "platform/windows.hpp"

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
    std::function<void()> on_listed;
    bool refuse = false;
    std::optional<std::string> silent;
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
    s.silent.reset();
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

void on_windows_listed(std::function<void()> hook) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.on_listed = std::move(hook);
}

void refuse_moves(bool refuse) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.refuse = refuse;
}

void stop_answering(std::optional<std::string> error) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.silent = std::move(error);
}

} // namespace fake::accessibility

std::expected<std::vector<windows::Listed>, std::string> windows::list() {
    auto& s = state();
    std::vector<Listed> out;
    std::function<void()> hook;
    {
        std::scoped_lock lock(s.mutex);
        if (s.silent) {
            return std::unexpected(*s.silent);
        }
        for (const auto& app : s.apps) {
            for (const auto& w : app.windows) {
                out.push_back({.id = w.id,
                               .pid = app.pid,
                               .app_id = app.app_id,
                               .title = w.window.title,
                               .frame = w.window.frame,
                               .focused = s.focused == w.id,
                               .held = false});
            }
        }
        hook = s.on_listed;
    }
    if (hook) {
        hook();
    }
    return out;
}

std::expected<void, std::string> windows::apply(const std::vector<Placement>& placements) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (s.silent) {
        return std::unexpected(*s.silent);
    }
    for (const auto& p : placements) {
        const auto f = find(s, p.id);
        if (f.window == nullptr) {
            continue;
        }
        s.log.push_back(log_entry("frame", f));
        if (!s.refuse && f.window->window.frame) {
            f.window->window.frame = p.frame;
        }
    }
    return {};
}

std::expected<void, std::string> windows::activate(std::uint64_t id) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (s.silent) {
        return std::unexpected(*s.silent);
    }
    const auto f = find(s, id);
    if (f.window != nullptr) {
        s.log.push_back(log_entry("raise", f));
        s.focused = id;
    }
    return {};
}

Rect windows::work_area(std::optional<std::uint64_t> /*id*/) {
    auto& s = state();
    {
        std::scoped_lock lock(s.mutex);
        if (s.work_area) {
            return *s.work_area;
        }
    }
    return fake::detail::main_display_bounds();
}

windows::Pace windows::pace() {
    // Moves land at once; a refused one is looked for briefly.
    return {.settle = std::chrono::milliseconds(20),
            .poll = std::chrono::milliseconds(1),
            .attempts = 2,
            .resize_by_difference = false};
}

} // namespace brumeta::platform
