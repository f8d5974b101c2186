// Test controls of the in-memory platform. Unit tests and the devhost drive the fake
// through these; `reset()` returns every seam to its initial state.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/applications.hpp"
#include "platform/desktop_offers.hpp"
#include "platform/file_chooser.hpp"
#include "platform/keyboard.hpp"
#include "platform/session.hpp"
#include "platform/shell.hpp"
#include "platform/types.hpp"

namespace brumeta::platform::fake {

void reset();

namespace shell {

struct WindowState {
    bool visible = false;
    bool focused = false;
};

struct EmittedEvent {
    std::string event;
    platform::shell::Json payload;
    std::optional<std::string> target;
};

// The main display: size in points and scale factor (pixels per point).
void set_display(double width, double height, double scale);
double display_scale();

std::map<std::string, WindowState> windows();
// Window operations in order, as "center:launcher", "show:launcher", "focus:launcher", "hide:launcher".
std::vector<std::string> window_log();
// Outer frame of a window in points, top-left origin.
std::optional<Rect> frame(const std::string& label);
void set_frame(const std::string& label, Rect frame_points);

std::vector<EmittedEvent> events();
// Receives every emitted event as it happens, on the emitting thread.
void set_event_sink(std::function<void(const EmittedEvent&)> sink);

// Drives the event loop inside `run` after setup succeeded; `run` returns when it returns.
void set_driver(std::function<void()> driver);
std::optional<int> exit_status();

// As the shell delivers them: a window event, or a command from a view.
platform::shell::WindowEventAction window_event(const std::string& label, platform::shell::WindowEvent event);
platform::shell::CommandResult invoke(const std::string& command, const platform::shell::Json& args);

bool accessory_policy();

// The folder the image channel was given at start-up (empty before).
std::filesystem::path image_folder();

// From now on (until a reset or `hold_posted(false)`) the calling thread plays the UI loop:
// work posted from other threads waits for `run_posted` and the poster goes on only once its
// task has run and been released there, the soonest a real loop may get to it. Work posted
// from the loop's own thread runs after the current task.
void hold_posted(bool held);
// Runs posted work on this thread as it arrives until `done` is true; false at the timeout.
bool run_posted(const std::function<bool()>& done, std::chrono::milliseconds timeout);

} // namespace shell

namespace tray {
struct State {
    Menu menu;
    std::optional<std::string> title;
};
std::optional<State> icon(const std::string& id);
// Makes the next `create` fail with `error`.
void fail_create(std::optional<std::string> error);
// Chooses a menu item as a user would; false when the icon or an enabled item is missing.
bool select(const std::string& id, const std::string& item_id);
// A tray host appears or goes away (present after a reset); the watcher hears of a change.
void set_host(bool available);
} // namespace tray

namespace session {
// The session is Wayland, brumeta on XWayland there (false after a reset).
void set_wayland(bool wayland);
// The window manager's name (none after a reset).
void set_window_manager(std::optional<std::string> name);
// How brumeta reaches the display (X11 after a reset).
void set_display(platform::session::Display display);
// Posted keys reach the other applications (true after a reset).
void set_can_post_keys(bool can);
} // namespace session

namespace hotkeys {
// Delivers a press (and its release) and waits until the listener has handled it.
// Fails when the combination is not registered or no listener takes the event in time.
std::expected<void, std::string> press(const Hotkey& hotkey);
// Delivers one raw event without waiting.
void send(std::uint32_t id, bool pressed);
// Another application holds the combination: registering it fails.
void occupy(const Hotkey& hotkey);
// The desktop assigns the keys itself (a shortcut portal), and reports `trigger` for the
// hotkey registered as `label_id`; the report calls the watcher at once.
void assign_keys_as_desktop(bool assigns);
void report_trigger(const std::string& label_id, const std::string& trigger);
std::vector<Hotkey> registered();
// The label a registered hotkey was given.
std::optional<HotkeyLabel> label_of(const Hotkey& hotkey);
void fail_manager_creation(bool fail);
int managers_created();
// Distinct threads that have ever waited on the event channel in this process. Not cleared by
// `reset()`: the listener thread outlives any one test.
int consumer_threads();
} // namespace hotkeys

namespace accessibility {
void set_trusted(bool trusted);
// The system's screen-recording permission: held or not; nothing (after a reset): the system
// has no such permission.
void set_screen_recording(std::optional<bool> granted);
// Makes the session one where no program moves other windows (false after a reset).
void withhold_control(bool withheld);
int trust_queries();

// The desktop of other applications' windows. A window without a title or frame has one that
// cannot be read; such a frame cannot be set either.
struct Window {
    std::optional<std::string> title;
    std::optional<Rect> frame;
    bool operator==(const Window&) const = default;
};
struct App {
    std::int32_t pid = 0;
    std::string app_id;
    std::vector<Window> windows;
    bool operator==(const App&) const = default;
};
struct WindowIndex {
    std::size_t app = 0;
    std::size_t window = 0;
    bool operator==(const WindowIndex&) const = default;
};
struct Desktop {
    std::vector<App> apps;
    std::optional<WindowIndex> focused; // index into `apps`, then into its windows
    bool operator==(const Desktop&) const = default;
};
// Replaces every window (and forgets the old ones: their handles now name nothing).
void set_desktop(Desktop desktop);
// The desktop now: frames as moved, focus as given.
Desktop desktop();
// The work area windows snap into; until set, the fake shell's main display.
void set_work_area(std::optional<Rect> area);
// Window writes in order: "frame:<pid>:<index>", "raise:<pid>:<index>".
std::vector<std::string> window_log();
// Closes a window; later windows of its application move up one index.
void close_window(WindowIndex which);
// Runs after each listing of the windows, before it is returned (no lock held).
void on_windows_listed(std::function<void()> hook);
// The window manager ignores frame changes while set.
void refuse_moves(bool refuse);
// While set, the desktop does not answer: listing, moving and activating fail with this text.
void stop_answering(std::optional<std::string> error);
} // namespace accessibility

namespace workspace {
// Settings addresses as given; paths as "open:<path>" and "reveal:<path>".
std::vector<std::string> opened_addresses();
void fail_open(std::optional<std::string> error);
} // namespace workspace

namespace file_chooser {
// What the next dialog answers (nothing: the person cancels); with none set, it is cancelled.
void answer_next(std::optional<std::filesystem::path> path);
// Every dialog shown, in order.
std::vector<platform::file_chooser::Request> asked();
} // namespace file_chooser

namespace applications {
// What `platform::applications::installed` answers from now on (in that order).
void set_installed(std::vector<platform::applications::Application> apps);
} // namespace applications
namespace notify {
struct Notification {
    std::string title;
    std::string body;
};
// Every notification shown while the service ran, oldest first.
std::vector<Notification> shown();
// No service: notifications are dropped, as with no daemon on the bus.
void set_service_running(bool running);
} // namespace notify

namespace desktop_offers {
// What the session offers from now on (an X11 session with no features after a reset); the
// watcher hears of it at once, on the calling thread.
void set(platform::desktop_offers::Offers offers);
} // namespace desktop_offers

namespace key_consent {
// What the desktop would read and write through the store the core set (nothing before).
std::optional<std::string> load();
void save(const std::string& token);
} // namespace key_consent

namespace remote {
// Whether the app serves remote requests (after its start-up; false after a reset).
bool serving();
} // namespace remote

namespace task_store {
// Titles added, oldest first.
std::vector<std::string> tasks();
// Makes every `add` fail with `error` (nullopt: succeed again).
void fail(std::optional<std::string> error);
} // namespace task_store

namespace click_outside {
bool installed();
// A global click as the monitor reports it (points, top-left origin).
void click(Point where);
} // namespace click_outside

namespace pasteboard {
// The clipboard's one item as another application offers it.
struct Item {
    std::vector<std::string> types;
    std::optional<std::string> text;
    std::optional<std::string> png;
};
// Another application copies: the item replaces the clipboard's and the change count grows.
void copy(Item item);
// Another application copies `item` just after the next read of the current item's types, as
// a copy landing in the middle of a poll does.
void copy_after_next_types_read(Item item);
// Another application copies `item` while the next text or PNG read is under way: the read
// gives its data, and the change count grows only at the next read of the types, as where the
// new owner is seen some time after it served its data.
void copy_during_next_read(Item item);
// The clipboard takes no writes (as when the compositor does not answer) until told otherwise.
void refuse_writes(bool refused);
Item contents();
// How often the change count was read (each poll reads it once, and again after reading a new
// item to check that it was not replaced meanwhile).
int change_count_reads();
} // namespace pasteboard

namespace keyboard {
struct PostedKey {
    std::uint16_t code = 0;
    bool command = false;
    bool shift = false;
    bool operator==(const PostedKey&) const = default;
};
// Typed events through the stream; returns once they, and the keys they made us post, have
// been handled. Fails when no stream runs.
std::expected<void, std::string> type(const std::vector<platform::keyboard::Typed>& events);
// The events of typing UTF-8 `text`, one per character; a line break or a tab is a reset.
std::vector<platform::keyboard::Typed> characters(std::string_view utf8);
// Keystrokes posted so far, in order.
std::vector<PostedKey> posted();
void set_focused_class(std::optional<std::string> window_class);
// Makes the stream impossible to open (as without the permission or the X extension).
void fail_stream(bool fail);
// Makes the session one that gives no program a key stream (false after a reset).
void withhold_stream(bool withheld);
bool stream_running();
} // namespace keyboard

namespace login_item {
bool enabled();
} // namespace login_item

namespace paths {
// nullopt: the system reports no configuration directory.
void set_config_dir(std::optional<std::filesystem::path> dir);
} // namespace paths

namespace process {
void set_current_pid(std::uint32_t pid);
// A running process; `ours` tells whether it runs our executable.
void add(std::uint32_t pid, bool ours);
std::vector<std::uint32_t> terminated();
} // namespace process

} // namespace brumeta::platform::fake
