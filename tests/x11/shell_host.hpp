// A test program's main(): runs the GoogleTest suite on a thread of its own while the real
// shell runs its GTK loop with the seven windows, then exits with the suite's status.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/shell.hpp"

namespace brumeta::x11_test {

// The app's window table, as the shell receives it.
const std::vector<platform::shell::WindowSpec>& window_table();

struct Command {
    std::string name;
    platform::shell::Json args;
    bool on_main_thread = false;
};

struct WindowEventSeen {
    std::string label;
    platform::shell::WindowEvent event;
};

// What the shell delivered to the core's callbacks, and how the callbacks answer.
class Host {
  public:
    // Answers commands from the views; by default every command is unknown (nullopt).
    void set_dispatch(
        std::function<platform::shell::CommandResult(const std::string&, const platform::shell::Json&)> f);
    std::vector<Command> commands();
    std::vector<WindowEventSeen> window_events();
    void clear();

    // Called by the shell (main thread).
    platform::shell::CommandResult dispatch(const std::string& name, const platform::shell::Json& args);
    platform::shell::WindowEventAction window_event(const std::string& label,
                                                    platform::shell::WindowEvent event);

  private:
    std::mutex mutex_;
    std::function<platform::shell::CommandResult(const std::string&, const platform::shell::Json&)> dispatch_;
    std::vector<Command> commands_;
    std::vector<WindowEventSeen> events_;
};

Host& host();

// Shows a window and waits until its page has loaded our document; false on timeout.
bool show_and_load(const std::string& label);

} // namespace brumeta::x11_test
