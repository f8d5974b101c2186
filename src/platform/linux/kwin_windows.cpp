// Other applications' windows on KWin, through its scripting (kwin_scripting.hpp), on KWin 5.27
// and Plasma 6. A window is a normal window or dialog of KWin's list, named by its internalId; we
// hand out small numbers for those. Its application is its resourceClass (the app_id of a
// Wayland window, the WM_CLASS class of an X11 one). Frames are KWin's frameGeometry: the outer
// frame with the decorations KWin draws, in logical coordinates. A snap fills the maximize area
// of the active window's output (its output less the panels).
//
// KWin applies a new geometry asynchronously: after a move we read back until the frames are
// there (or a short while passed), and ask once more for the windows that did not arrive.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/linux/desktop_backend.hpp"
#include "platform/linux/kwin_scripting.hpp"
#include "platform/linux/listed_windows.hpp"

namespace brumeta::platform {
namespace {

namespace ax = accessibility;
namespace scripting = linux_desktop::kwin_scripting;
namespace listed = linux_desktop::listed_windows;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr auto settle_timeout = std::chrono::milliseconds(500);
constexpr auto poll_interval = std::chrono::milliseconds(5);

// The numbers we give KWin's window ids; never reused, so a number never names another window.
struct Ids {
    std::mutex mutex;
    std::vector<std::string> uuids;
};

Ids& ids() {
    static auto& i = *new Ids;
    return i;
}

std::uint64_t number_of(const std::string& uuid) {
    auto& i = ids();
    std::scoped_lock lock(i.mutex);
    const auto it = std::ranges::find(i.uuids, uuid);
    if (it != i.uuids.end()) {
        return static_cast<std::uint64_t>(it - i.uuids.begin()) + 1;
    }
    i.uuids.push_back(uuid);
    return i.uuids.size();
}

std::optional<std::string> uuid_of(ax::Window window) {
    auto& i = ids();
    std::scoped_lock lock(i.mutex);
    if (window.id == 0 || window.id > i.uuids.size()) {
        return std::nullopt;
    }
    return i.uuids[window.id - 1];
}

// Every normal window and dialog (frames as [x, y, w, h]), the active one marked.
constexpr const char* list_script = R"js(
const active = activeWindow();
const activeId = active ? idOf(active) : "";
const out = [];
const all = windows();
for (let i = 0; i < all.length; ++i) {
    const w = all[i];
    if (!w.normalWindow && !w.dialog) {
        continue;
    }
    const g = w.frameGeometry;
    out.push({id: idOf(w), pid: w.pid, cls: String(w.resourceClass), title: String(w.caption),
              frame: [g.x, g.y, g.width, g.height], active: idOf(w) === activeId});
}
reply(out);
)js";

listed::List all_windows() {
    listed::List out;
    const auto listed = scripting::run(list_script);
    if (!listed || !listed->is_array()) {
        return out;
    }
    for (const auto& w : *listed) {
        if (!w.is_object() || !w.contains("id") || !w["id"].is_string()) {
            continue;
        }
        listed::ListedWindow k;
        k.window = {number_of(w["id"].get<std::string>())};
        if (const auto pid = w.value("pid", std::int64_t{0}); pid > 0) {
            k.pid = static_cast<std::int32_t>(pid);
        }
        k.app_id = w.value("cls", std::string{});
        k.title = w.value("title", std::string{});
        if (const auto f = w.find("frame"); f != w.end() && f->is_array() && f->size() == 4) {
            k.frame = {(*f)[0].get<double>(), (*f)[1].get<double>(), (*f)[2].get<double>(),
                       (*f)[3].get<double>()};
        }
        k.focused = w.value("active", false);
        out.push_back(std::move(k));
    }
    return out;
}

// KWin asks no consent of a script's caller: its scripting interface being there is enough.
bool trusted() {
    return scripting::offered();
}

// An area of the active window's output (of the active output without one), as KWin's
// clientArea gives it: `option` 2 is MaximizeArea (less the panels), 7 ScreenArea.
Rect client_area(int option) {
    const auto area = scripting::run(
        "const option = " + std::to_string(option) +
        ";\n"
        "const a = activeWindow();\n"
        "const r = a ? workspace.clientArea(option, a)\n"
        "            : workspace.clientArea(option, workspace.activeScreen, workspace.currentDesktop);\n"
        "reply([r.x, r.y, r.width, r.height]);\n");
    if (!area || !area->is_array() || area->size() != 4) {
        return {};
    }
    return {(*area)[0].get<double>(), (*area)[1].get<double>(), (*area)[2].get<double>(),
            (*area)[3].get<double>()};
}

Rect work_area() {
    return client_area(2);
}

Rect screen_bounds() {
    return client_area(7);
}

std::optional<ax::Window> focused_window() {
    return listed::focused(all_windows());
}

std::vector<ax::Window> windows_of_pid(std::int32_t pid) {
    return listed::of_pid(all_windows(), pid);
}

std::vector<ax::Window> windows_of_same_app(ax::Window window) {
    return listed::of_same_app(all_windows(), window);
}

std::vector<ax::Description> describe(const std::vector<ax::Window>& windows) {
    return listed::describe(all_windows(), windows);
}

std::optional<Rect> frame(ax::Window window) {
    return describe({window}).at(0).frame;
}

std::optional<std::string> title(ax::Window window) {
    return describe({window}).at(0).title;
}

// Whole pixels, edges rounded rather than sizes, so that neighbouring snaps (thirds) meet.
Rect whole_pixels(const Rect& r) {
    const double left = std::round(r.x);
    const double top = std::round(r.y);
    return {left, top, std::round(r.x + r.width) - left, std::round(r.y + r.height) - top};
}

void set_frames(const std::vector<ax::FrameChange>& changes) {
    // A window named twice ends where the last change puts it.
    std::vector<std::pair<ax::Window, Rect>> wanted;
    for (const auto& c : changes) {
        std::erase_if(wanted, [&](const auto& w) { return w.first == c.window; });
        wanted.emplace_back(c.window, whole_pixels(c.frame));
    }
    auto all = all_windows();
    // A window that is gone is left alone, and so is one already there.
    const auto pending = [&] {
        json out = json::array();
        for (const auto& [window, rect] : wanted) {
            const auto* w = listed::find(all, window);
            const auto uuid = uuid_of(window);
            if (w != nullptr && w->frame != rect && uuid) {
                out.push_back({*uuid, rect.x, rect.y, rect.width, rect.height});
            }
        }
        return out;
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto moves = pending();
        if (moves.empty()) {
            return;
        }
        // A maximized window keeps its place until it is restored; restoring one that is not
        // maximized changes nothing.
        const auto done =
            scripting::run("const moves = " + moves.dump(-1, ' ', true) +
                           ";\n"
                           "const all = windows();\n"
                           "for (let i = 0; i < all.length; ++i) {\n"
                           "  for (let m = 0; m < moves.length; ++m) {\n"
                           "    if (idOf(all[i]) !== moves[m][0]) continue;\n"
                           "    all[i].setMaximize(false, false);\n"
                           "    all[i].frameGeometry = {x: moves[m][1], y: moves[m][2],\n"
                           "                            width: moves[m][3], height: moves[m][4]};\n"
                           "  }\n"
                           "}\n"
                           "reply(true);\n");
        if (!done) {
            return;
        }
        const auto deadline = Clock::now() + settle_timeout;
        do {
            std::this_thread::sleep_for(poll_interval);
            all = all_windows();
        } while (!pending().empty() && Clock::now() < deadline);
    }
}

void raise_and_focus(ax::Window window) {
    const auto uuid = uuid_of(window);
    if (!uuid) {
        return;
    }
    const json quoted = *uuid;
    scripting::run("const all = windows();\n"
                   "for (let i = 0; i < all.length; ++i) {\n"
                   "  if (idOf(all[i]) === " +
                   quoted.dump(-1, ' ', true) +
                   ") activate(all[i]);\n"
                   "}\n"
                   "reply(true);\n");
}

std::optional<std::int32_t> pid_of(ax::Window window) {
    return listed::pid_of(all_windows(), window);
}

std::vector<ax::RunningApp> running_apps() {
    return listed::running_apps(all_windows(), static_cast<std::int32_t>(::getpid()));
}

} // namespace

const linux_desktop::WindowControlBackend linux_desktop::kwin_window_control = {
    .means = "kwin-scripting",
    .available = true,
    .is_trusted = trusted,
    .main_display_bounds = screen_bounds,
    .main_display_work_area = work_area,
    .focused_window = focused_window,
    .windows_of_pid = windows_of_pid,
    .windows_of_same_app = windows_of_same_app,
    .frame = frame,
    .title = title,
    .describe = describe,
    .set_frames = set_frames,
    .raise_and_focus = raise_and_focus,
    .pid_of = pid_of,
    .running_apps = running_apps,
};

} // namespace brumeta::platform
