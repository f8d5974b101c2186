// In-memory shell: windows with visibility, focus and frames on one display; events recorded.
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"
#include "platform/shell.hpp"

namespace brumeta::platform {
namespace {

using shell::Json;

struct Window {
    shell::WindowSpec spec;
    fake::shell::WindowState state;
    Rect frame; // points
};

struct State {
    std::recursive_mutex mutex;
    double display_width = 1440;
    double display_height = 900;
    double scale = 1;
    std::map<std::string, Window> windows;
    std::vector<std::string> log;
    std::vector<fake::shell::EmittedEvent> events;
    std::function<void(const fake::shell::EmittedEvent&)> sink;
    std::function<void()> driver;
    shell::Callbacks callbacks;
    std::optional<int> exit_status;
    bool accessory = false;
    std::filesystem::path image_folder;
};

State& state() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& s = *new State;
    return s;
}

Rect centred(const State& s, const shell::WindowSpec& spec) {
    return {(s.display_width - spec.width) / 2, (s.display_height - spec.height) / 2,
            static_cast<double>(spec.width), static_cast<double>(spec.height)};
}

// Posted work, while a test plays the UI loop (fake::shell::run_posted).
struct Posted {
    std::function<void()> task;
    std::shared_ptr<std::promise<void>> released;
};

struct Loop {
    std::mutex mutex;
    std::condition_variable arrived;
    bool held = false;
    std::thread::id thread;
    std::deque<Posted> queue;
};

Loop& LOOP() {
    // Never destroyed: detached threads may still post while the process exits.
    static auto& l = *new Loop;
    return l;
}

// Hands the task to the loop; from another thread, returns once the loop has run and released
// it, the soonest a real loop may get to it.
bool hand_to_loop(std::function<void()>& task) {
    auto& l = LOOP();
    std::future<void> released;
    {
        std::scoped_lock lock(l.mutex);
        if (!l.held) {
            return false;
        }
        auto promise = std::make_shared<std::promise<void>>();
        released = promise->get_future();
        l.queue.push_back({std::move(task), std::move(promise)});
        if (std::this_thread::get_id() == l.thread) {
            return true; // posted from the loop itself: it runs after the current task
        }
    }
    l.arrived.notify_all();
    released.wait_for(std::chrono::seconds(30));
    return true;
}

} // namespace

namespace fake::shell {

void hold_posted(bool held) {
    auto& l = LOOP();
    std::scoped_lock lock(l.mutex);
    l.held = held;
    l.thread = std::this_thread::get_id();
}

bool run_posted(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto& l = LOOP();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        Posted posted;
        {
            std::unique_lock lock(l.mutex);
            if (!l.arrived.wait_until(lock, deadline, [&l] { return !l.queue.empty(); })) {
                return false;
            }
            posted = std::move(l.queue.front());
            l.queue.pop_front();
        }
        posted.task();
        posted.task = nullptr; // what it holds is let go here, on the loop's thread
        posted.released->set_value();
    }
    return true;
}

} // namespace fake::shell

namespace fake::detail {
void reset_shell() {
    {
        auto& l = LOOP();
        std::scoped_lock lock(l.mutex);
        l.held = false;
        l.queue.clear();
    }
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.display_width = 1440;
    s.display_height = 900;
    s.scale = 1;
    s.windows.clear();
    s.log.clear();
    s.events.clear();
    s.sink = nullptr;
    s.driver = nullptr;
    s.callbacks = {};
    s.exit_status.reset();
    s.accessory = false;
    s.image_folder.clear();
}

Rect main_display_bounds() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return {0, 0, s.display_width, s.display_height};
}
} // namespace fake::detail

namespace shell {

int run(const std::vector<WindowSpec>& windows, Callbacks callbacks) {
    auto& s = state();
    {
        std::scoped_lock lock(s.mutex);
        s.callbacks = std::move(callbacks);
        s.windows.clear();
        for (const auto& spec : windows) {
            s.windows[spec.label] = Window{spec, {}, centred(s, spec)};
        }
    }
    if (s.callbacks.setup) {
        auto ok = s.callbacks.setup();
        if (!ok) {
            std::fprintf(stderr, "[brumeta] %s\n", ok.error().c_str());
            return 1;
        }
    }
    std::function<void()> driver;
    {
        std::scoped_lock lock(s.mutex);
        driver = s.driver;
    }
    if (driver) {
        driver();
    }
    std::scoped_lock lock(s.mutex);
    return s.exit_status.value_or(0);
}

bool exists(const std::string& label) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.windows.contains(label);
}

std::optional<bool> is_visible(const std::string& label) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    auto it = s.windows.find(label);
    if (it == s.windows.end()) {
        return std::nullopt;
    }
    return it->second.state.visible;
}

namespace {
template <typename F>
void with_window(const std::string& label, const char* op, F&& f) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    auto it = s.windows.find(label);
    if (it == s.windows.end()) {
        return;
    }
    s.log.push_back(std::string(op) + ":" + label);
    f(it->second);
}
} // namespace

void show(const std::string& label) {
    with_window(label, "show", [](Window& w) { w.state.visible = true; });
}

void hide(const std::string& label) {
    with_window(label, "hide", [](Window& w) {
        w.state.visible = false;
        w.state.focused = false;
    });
}

void focus(const std::string& label) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (!s.windows.contains(label)) {
        return;
    }
    for (auto& [name, w] : s.windows) {
        w.state.focused = false;
    }
    with_window(label, "focus", [](Window& w) { w.state.focused = w.state.visible; });
}

void center(const std::string& label) {
    auto& s = state();
    with_window(label, "center", [&s](Window& w) { w.frame = centred(s, w.spec); });
}

std::optional<Point> outer_position(const std::string& label) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    auto it = s.windows.find(label);
    if (it == s.windows.end()) {
        return std::nullopt;
    }
    return Point{it->second.frame.x * s.scale, it->second.frame.y * s.scale};
}

std::optional<Size> outer_size(const std::string& label) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    auto it = s.windows.find(label);
    if (it == s.windows.end()) {
        return std::nullopt;
    }
    return Size{it->second.frame.width * s.scale, it->second.frame.height * s.scale};
}

std::optional<double> scale_factor(const std::string& label) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (!s.windows.contains(label)) {
        return std::nullopt;
    }
    return s.scale;
}

void emit(const std::string& event, const Json& payload, const std::optional<std::string>& target) {
    auto& s = state();
    fake::shell::EmittedEvent e{event, payload, target};
    std::function<void(const fake::shell::EmittedEvent&)> sink;
    {
        std::scoped_lock lock(s.mutex);
        s.events.push_back(e);
        sink = s.sink;
    }
    if (sink) {
        sink(e);
    }
}

// The seam's signature takes the task by value: the Linux shell keeps it until its loop runs it.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void post(std::function<void()> task) {
    // The fake has no loop of its own: the task runs at once, on the caller's thread, unless a
    // test plays the loop.
    if (!hand_to_loop(task)) {
        task();
    }
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
void post_after(std::chrono::milliseconds /*delay*/, std::function<void()> task) {
    // Nor a clock to wait on: tests see the outcome as soon as the caller returns.
    if (!hand_to_loop(task)) {
        task();
    }
}

void exit(int status) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    if (!s.exit_status) {
        s.exit_status = status;
    }
}

void set_image_folder(const std::filesystem::path& folder) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.image_folder = folder;
}

void set_accessory_policy() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.accessory = true;
}

} // namespace shell

namespace fake::shell {

void set_display(double width, double height, double scale) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.display_width = width;
    s.display_height = height;
    s.scale = scale;
}

double display_scale() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.scale;
}

std::map<std::string, WindowState> windows() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    std::map<std::string, WindowState> out;
    for (const auto& [label, w] : s.windows) {
        out[label] = w.state;
    }
    return out;
}

std::vector<std::string> window_log() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.log;
}

std::optional<Rect> frame(const std::string& label) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    auto it = s.windows.find(label);
    if (it == s.windows.end()) {
        return std::nullopt;
    }
    return it->second.frame;
}

void set_frame(const std::string& label, Rect frame_points) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    auto it = s.windows.find(label);
    if (it != s.windows.end()) {
        it->second.frame = frame_points;
    }
}

std::vector<EmittedEvent> events() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.events;
}

void set_event_sink(std::function<void(const EmittedEvent&)> sink) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.sink = std::move(sink);
}

void set_driver(std::function<void()> driver) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.driver = std::move(driver);
}

std::optional<int> exit_status() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.exit_status;
}

platform::shell::WindowEventAction window_event(const std::string& label,
                                                platform::shell::WindowEvent event) {
    auto& s = state();
    std::function<platform::shell::WindowEventAction(const std::string&, platform::shell::WindowEvent)>
        handler;
    {
        std::scoped_lock lock(s.mutex);
        if (!s.windows.contains(label)) {
            return platform::shell::WindowEventAction::none;
        }
        handler = s.callbacks.on_window_event;
    }
    auto action = handler ? handler(label, event) : platform::shell::WindowEventAction::none;
    if (action != platform::shell::WindowEventAction::none) {
        platform::shell::hide(label);
    }
    return action;
}

platform::shell::CommandResult invoke(const std::string& command, const platform::shell::Json& args) {
    auto& s = state();
    decltype(s.callbacks.dispatch) dispatch;
    {
        std::scoped_lock lock(s.mutex);
        dispatch = s.callbacks.dispatch;
    }
    if (!dispatch) {
        return std::nullopt;
    }
    // A command that waits on something answers from its own thread: wait for it here.
    auto outcome = std::make_shared<std::promise<platform::shell::CommandResult>>();
    auto answered = outcome->get_future();
    dispatch(command, args,
             [outcome](platform::shell::CommandResult result) { outcome->set_value(std::move(result)); });
    return answered.get();
}

std::filesystem::path image_folder() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.image_folder;
}

bool accessory_policy() {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    return s.accessory;
}

} // namespace fake::shell
} // namespace brumeta::platform
