// Desktop shell: the event loop, the seven windows addressed by label, events to the views.
//
// Window operations may be called from any thread: the shell performs them on its main
// thread (requests from other threads are posted there, in order) and the queries wait for
// the answer. Every operation on a label that does not exist does nothing (queries: nullopt).
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/types.hpp"

namespace brumeta::platform::shell {

using Json = nlohmann::ordered_json;

struct WindowSpec {
    std::string label;
    std::string title;
    int width = 0;
    int height = 0;
    int min_width = 0; // 0: no minimum
    int min_height = 0;
    bool resizable = false;
    bool decorations = false;
    bool transparent = false;
    bool always_on_top = false;
    bool hide_on_focus_loss = false;
    // Files dropped on the window reach its view as a "brumeta:drop" event with their paths.
    bool accepts_file_drops = false;
};

enum class WindowEvent { focus_lost, close_requested };

// What the window-event handler decides for an event.
enum class WindowEventAction { none, hide, cancel_close_and_hide };

// Outcome of one command sent by a view: nullopt when no such command exists (the shell then
// answers with its own error), otherwise the result or the error text.
using CommandResult = std::optional<std::expected<Json, std::string>>;
using Answer = std::function<void(CommandResult)>;

struct Callbacks {
    // Runs once on the main thread after the windows exist and before any other event.
    // An error aborts start-up: the shell prints it and `run` returns non-zero.
    std::function<std::expected<void, std::string>()> setup;
    // Called on the main thread for every window event.
    std::function<WindowEventAction(const std::string& label, WindowEvent event)> on_window_event;
    // Called on the main thread for every command a view invokes. `answer` takes its outcome,
    // exactly once: at once, or later from the main loop when the command waits on something.
    std::function<void(const std::string& command, const Json& args, Answer answer)> dispatch;
};

// Creates the windows (hidden, centred), runs `setup`, then the event loop.
// Returns the exit status: the one given to `exit`, or non-zero when start-up failed.
int run(const std::vector<WindowSpec>& windows, Callbacks callbacks);

bool exists(const std::string& label);
std::optional<bool> is_visible(const std::string& label);
void show(const std::string& label);
void hide(const std::string& label);
void focus(const std::string& label);
void center(const std::string& label);
// Outer frame in physical pixels, top-left origin; divide by `scale_factor` for points.
std::optional<Point> outer_position(const std::string& label);
std::optional<Size> outer_size(const std::string& label);
std::optional<double> scale_factor(const std::string& label);

// Delivers an event to every view (target empty) or to one window's view.
void emit(const std::string& event, const Json& payload, const std::optional<std::string>& target);

// Runs `task` on the main thread, after the tasks posted before it.
void post(std::function<void()> task);
// Runs `task` on the main thread once `delay` has passed, without holding up the caller or
// the loop meanwhile. Tasks posted with equal delays run in the order they were posted.
void post_after(std::chrono::milliseconds delay, std::function<void()> task);

// Ends the event loop; `run` returns `status` and the process exits with it.
void exit(int status);

// The one folder the views may load images from (the data directory's copied images); the
// shell serves nothing until this is set. Main thread, during setup.
void set_image_folder(const std::filesystem::path& folder);

// Hides the application from the task bar / Dock (accessory activation policy).
void set_accessory_policy();

} // namespace brumeta::platform::shell
