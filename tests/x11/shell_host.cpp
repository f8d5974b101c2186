#include "shell_host.hpp"

#include <thread>

#include <gtest/gtest.h>

#include "platform/linux/page_script.hpp"
#include "x11_test_support.hpp"

namespace brumeta::x11_test {

using platform::shell::WindowEvent;
using platform::shell::WindowEventAction;
using platform::shell::WindowSpec;

namespace {
std::thread::id main_thread;
} // namespace

const std::vector<WindowSpec>& window_table() {
    static const std::vector<WindowSpec> windows{
        {"settings", "brumeta — Impostazioni", 760, 560, 640, 420, true, true, false, false, false},
        {"launcher", "brumeta", 640, 420, 0, 0, false, false, true, true, true},
        {"clipboard", "brumeta", 420, 520, 0, 0, false, false, true, true, true},
        {"shelf", "brumeta", 320, 480, 0, 0, false, false, true, true, false},
        {"quick_task", "brumeta", 480, 220, 0, 0, false, false, true, true, true},
        {"emoji", "brumeta", 420, 420, 0, 0, false, false, true, true, true},
        {"scratchpad", "brumeta — Dev Scratchpad", 640, 520, 0, 0, true, true, false, true, true},
    };
    return windows;
}

void Host::set_dispatch(
    std::function<platform::shell::CommandResult(const std::string&, const platform::shell::Json&)> f) {
    std::scoped_lock lock(mutex_);
    dispatch_ = std::move(f);
}

std::vector<Command> Host::commands() {
    std::scoped_lock lock(mutex_);
    return commands_;
}

std::vector<WindowEventSeen> Host::window_events() {
    std::scoped_lock lock(mutex_);
    return events_;
}

void Host::clear() {
    std::scoped_lock lock(mutex_);
    commands_.clear();
    events_.clear();
    dispatch_ = nullptr;
}

platform::shell::CommandResult Host::dispatch(const std::string& name, const platform::shell::Json& args) {
    std::function<platform::shell::CommandResult(const std::string&, const platform::shell::Json&)> f;
    {
        std::scoped_lock lock(mutex_);
        commands_.push_back({name, args, std::this_thread::get_id() == main_thread});
        f = dispatch_;
    }
    return f ? f(name, args) : std::nullopt;
}

// The app's rules: settings hides on close, the five panels other than the shelf on focus loss.
WindowEventAction Host::window_event(const std::string& label, WindowEvent event) {
    {
        std::scoped_lock lock(mutex_);
        events_.push_back({label, event});
    }
    if (label == "settings" && event == WindowEvent::close_requested) {
        return WindowEventAction::cancel_close_and_hide;
    }
    if (event == WindowEvent::focus_lost) {
        for (const auto& w : window_table()) {
            if (w.label == label && w.hide_on_focus_loss) {
                return WindowEventAction::hide;
            }
        }
    }
    return WindowEventAction::none;
}

Host& host() {
    static Host h;
    return h;
}

bool show_and_load(const std::string& label) {
    platform::shell::show(label);
    return eventually(
        [&] {
            auto state = platform::linux_desktop::evaluate_in_page(
                label, "return location.protocol === 'brumeta:' && document.readyState === 'complete';");
            return state && *state == "true";
        },
        std::chrono::seconds(15));
}

} // namespace brumeta::x11_test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    using namespace brumeta;
    x11_test::main_thread = std::this_thread::get_id();
    int result = 1;
    platform::shell::Callbacks callbacks;
    callbacks.setup = [&result]() -> std::expected<void, std::string> {
        std::thread([&result] {
            result = RUN_ALL_TESTS();
            platform::shell::exit(result);
        }).detach();
        return {};
    };
    callbacks.dispatch = [](const std::string& name, const platform::shell::Json& args) {
        return x11_test::host().dispatch(name, args);
    };
    callbacks.on_window_event = [](const std::string& label, platform::shell::WindowEvent event) {
        return x11_test::host().window_event(label, event);
    };
    const int status = platform::shell::run(x11_test::window_table(), callbacks);
    return status == 0 ? result : status;
}
