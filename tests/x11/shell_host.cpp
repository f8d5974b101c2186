#include "shell_host.hpp"

#include <thread>

#include <gtest/gtest.h>

#include "app/login_item_requests.hpp"
#include "clipboard/history_store.hpp"
#include "db/data_dir.hpp"
#include "platform/linux/shell/page_script.hpp"
#include "windows/windows.hpp"
#include "x11_test_support.hpp"

namespace brumeta::x11_test {

using platform::shell::WindowEvent;
using platform::shell::WindowEventAction;
using platform::shell::WindowSpec;

namespace {
std::thread::id main_thread;
} // namespace

const std::vector<WindowSpec>& window_table() {
    return windows::table();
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

// The app's own rules decide; the host only records what it saw.
WindowEventAction Host::window_event(const std::string& label, WindowEvent event) {
    {
        std::scoped_lock lock(mutex_);
        events_.push_back({label, event});
    }
    return windows::on_window_event(label, event);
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
        // The images the views may load live in the data directory, as the app decides it.
        auto data = db::app_data_dir();
        if (!data) {
            return std::unexpected(data.error());
        }
        platform::shell::set_image_folder(*data / clipboard::history::images_dir_name);
        std::thread([&result] {
            result = RUN_ALL_TESTS();
            platform::shell::exit(result);
        }).detach();
        return {};
    };
    // As in the app: the shell's own login-item requests first, then the host's answers.
    callbacks.dispatch = [](const std::string& name, const platform::shell::Json& args,
                            const platform::shell::Answer& answer) {
        if (auto answered = app::answer_login_item(name)) {
            answer(std::move(answered));
            return;
        }
        answer(x11_test::host().dispatch(name, args));
    };
    callbacks.on_window_event = [](const std::string& label, platform::shell::WindowEvent event) {
        return x11_test::host().window_event(label, event);
    };
    const int status = platform::shell::run(x11_test::window_table(), callbacks);
    return status == 0 ? result : status;
}
