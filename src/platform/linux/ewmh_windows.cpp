// Other applications' windows on X11, through the window manager's EWMH interface.
//
// A window is a top-level client from `_NET_CLIENT_LIST`; its application is its
// `_NET_WM_PID`, identified across runs by the class part of `WM_CLASS`. Frames are the outer
// frame, decorations included (`_NET_FRAME_EXTENTS`), in root coordinates.
//
// One XCB connection of its own, used under one mutex for a whole operation: the hotkey
// listener and commands may call at the same time, and an operation that sends a request and
// reads its effect back must not interleave with another. XCB reports errors per request, so a
// window that vanished mid-operation only makes that read come back empty.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

#include <xcb/xcb.h>

#include "platform/accessibility.hpp"
#include "platform/linux/desktop_backend.hpp"
#include "platform/linux/display_scale.hpp"
#include "platform/linux/x11_display.hpp"

namespace brumeta::platform {
namespace {

namespace ax = accessibility;
using ax::Description;
using ax::FrameChange;
using ax::RunningApp;
using ax::Window;
using Clock = std::chrono::steady_clock;

// How long a window manager gets to carry out a request before we look again or give up.
constexpr auto settle_timeout = std::chrono::milliseconds(250);
constexpr auto poll_interval = std::chrono::microseconds(200);

enum Atom : std::size_t {
    net_active_window,
    net_client_list,
    net_wm_pid,
    net_frame_extents,
    net_wm_name,
    utf8_string,
    net_moveresize_window,
    net_wm_state,
    net_wm_state_maximized_vert,
    net_wm_state_maximized_horz,
    net_wm_window_type,
    net_wm_window_type_normal,
    net_wm_window_type_dialog,
    net_workarea,
    net_current_desktop,
    atom_count,
};
constexpr const char* atom_names[atom_count] = {
    "_NET_ACTIVE_WINDOW",           "_NET_CLIENT_LIST",    "_NET_WM_PID",
    "_NET_FRAME_EXTENTS",           "_NET_WM_NAME",        "UTF8_STRING",
    "_NET_MOVERESIZE_WINDOW",       "_NET_WM_STATE",       "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG",   "_NET_WORKAREA",       "_NET_CURRENT_DESKTOP",
};

struct Connection {
    std::mutex mutex;
    xcb_connection_t* conn = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t atoms[atom_count] = {};
};

Connection& connection() {
    // Never destroyed: the hotkey listener may still call in while the process exits.
    static auto& c = *new Connection;
    return c;
}

// Opens (or reopens after a broken connection) under the caller's lock.
xcb_connection_t* open_locked(Connection& c) {
    if (c.conn != nullptr && xcb_connection_has_error(c.conn) == 0) {
        // Errors of requests we did not check arrive as events: drop them.
        while (xcb_generic_event_t* e = xcb_poll_for_event(c.conn)) {
            std::free(e);
        }
        return c.conn;
    }
    if (c.conn != nullptr) {
        xcb_disconnect(c.conn);
        c.conn = nullptr;
    }
    int screen = 0;
    xcb_connection_t* conn = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(conn) != 0) {
        xcb_disconnect(conn);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
    for (int i = 0; i < screen && it.rem > 0; ++i) {
        xcb_screen_next(&it);
    }
    c.root = it.data->root;
    xcb_intern_atom_cookie_t cookies[atom_count];
    for (std::size_t i = 0; i < atom_count; ++i) {
        cookies[i] =
            xcb_intern_atom(conn, 0, static_cast<std::uint16_t>(std::strlen(atom_names[i])), atom_names[i]);
    }
    for (std::size_t i = 0; i < atom_count; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(conn, cookies[i], nullptr);
        c.atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
    }
    c.conn = conn;
    return conn;
}

// Holds the lock and an open connection for one operation.
class Session {
  public:
    Session() : lock_(connection().mutex), c_(connection()), conn_(open_locked(c_)) {}
    explicit operator bool() const { return conn_ != nullptr; }
    xcb_connection_t* conn() const { return conn_; }
    xcb_window_t root() const { return c_.root; }
    xcb_atom_t atom(Atom a) const { return c_.atoms[a]; }

    // A property request sent now; its answer is read by `reply`, so requests for many
    // windows travel together instead of one round trip each.
    xcb_get_property_cookie_t request(xcb_window_t window, xcb_atom_t prop, xcb_atom_t type) const {
        return xcb_get_property(conn_, 0, window, prop, type, 0, 1U << 20U);
    }

    // The property's bytes when it exists with `type` (any type for XCB_ATOM_ANY).
    std::optional<std::string> reply(xcb_get_property_cookie_t cookie, xcb_atom_t type) const {
        xcb_get_property_reply_t* r = xcb_get_property_reply(conn_, cookie, nullptr);
        if (r == nullptr) {
            return std::nullopt;
        }
        std::optional<std::string> out;
        if (r->type != XCB_ATOM_NONE && (type == XCB_ATOM_ANY || r->type == type)) {
            const auto* data = static_cast<const char*>(xcb_get_property_value(r));
            out = std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(r)));
        }
        std::free(r);
        return out;
    }

    std::optional<std::string> property(xcb_window_t window, xcb_atom_t prop, xcb_atom_t type) const {
        return reply(request(window, prop, type), type);
    }

    std::vector<std::uint32_t> cardinals(xcb_window_t window, xcb_atom_t prop, xcb_atom_t type) const {
        return words(property(window, prop, type));
    }

    static std::vector<std::uint32_t> words(const std::optional<std::string>& bytes) {
        std::vector<std::uint32_t> out;
        if (bytes) {
            out.resize(bytes->size() / 4);
            std::memcpy(out.data(), bytes->data(), out.size() * 4);
        }
        return out;
    }

    void client_message(xcb_window_t window, xcb_atom_t type,
                        const std::array<std::uint32_t, 5>& data) const {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = window;
        ev.type = type;
        for (std::size_t i = 0; i < data.size(); ++i) {
            ev.data.data32[i] = data[i];
        }
        xcb_send_event(conn_, 0, c_.root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(conn_);
    }

  private:
    std::scoped_lock<std::mutex> lock_;
    Connection& c_;
    xcb_connection_t* conn_;
};

std::optional<std::int32_t> pid_from(const std::optional<std::string>& bytes) {
    const auto pid = Session::words(bytes);
    if (pid.empty() || pid[0] == 0) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(pid[0]);
}

std::optional<std::int32_t> window_pid(const Session& s, xcb_window_t w) {
    return pid_from(s.property(w, s.atom(net_wm_pid), XCB_ATOM_CARDINAL));
}

// What the listings need to know of one client window.
struct Client {
    xcb_window_t window = 0;
    std::optional<std::int32_t> pid;
    bool normal = false; // a normal window (one that declares no type is normal)
    bool dialog = false;
    std::string app_class; // the class part of WM_CLASS ("instance\0class\0"); empty with `with_class` off
};

// Every client window, in the window manager's list order, asked for in one batch.
std::vector<Client> clients(const Session& s, bool with_class) {
    const auto windows = s.cardinals(s.root(), s.atom(net_client_list), XCB_ATOM_WINDOW);
    struct Pending {
        xcb_get_property_cookie_t pid, type, cls;
    };
    std::vector<Pending> pending;
    pending.reserve(windows.size());
    for (const auto w : windows) {
        pending.push_back(
            {s.request(w, s.atom(net_wm_pid), XCB_ATOM_CARDINAL),
             s.request(w, s.atom(net_wm_window_type), XCB_ATOM_ATOM),
             with_class ? s.request(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING) : xcb_get_property_cookie_t{}});
    }
    std::vector<Client> out;
    out.reserve(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        Client c{.window = windows[i],
                 .pid = pid_from(s.reply(pending[i].pid, XCB_ATOM_CARDINAL)),
                 .normal = false,
                 .dialog = false,
                 .app_class = {}};
        const auto type_bytes = s.reply(pending[i].type, XCB_ATOM_ATOM);
        const auto types = Session::words(type_bytes);
        c.normal = !type_bytes || std::ranges::find(types, s.atom(net_wm_window_type_normal)) != types.end();
        c.dialog = std::ranges::find(types, s.atom(net_wm_window_type_dialog)) != types.end();
        if (with_class) {
            if (const auto bytes = s.reply(pending[i].cls, XCB_ATOM_STRING)) {
                if (const auto first_end = bytes->find('\0'); first_end != std::string::npos) {
                    const auto rest = bytes->substr(first_end + 1);
                    c.app_class = rest.substr(0, rest.find('\0'));
                }
            }
        }
        out.push_back(std::move(c));
    }
    return out;
}

struct Extents {
    std::int64_t left = 0;
    std::int64_t right = 0;
    std::int64_t top = 0;
    std::int64_t bottom = 0;
};

Extents extents_from(const std::optional<std::string>& bytes) {
    const auto e = Session::words(bytes);
    if (e.size() < 4) {
        return {};
    }
    return {e[0], e[1], e[2], e[3]};
}

// The outer frame in pixels.
struct PixelRect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t w = 0;
    std::int64_t h = 0;
    bool operator==(const PixelRect&) const = default;
};

// One window's placement, read with its requests sent together (one round trip).
struct Placement {
    std::optional<PixelRect> frame; // nothing when the window is gone
    Extents extents;
    bool maximized = false;
};

// A placement read asked for and not yet answered: the requests of many windows travel
// together and their answers come back in one round trip.
struct PlacementRequest {
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t origin;
    xcb_get_property_cookie_t extents;
    xcb_get_property_cookie_t state;
    bool with_state;
};

PlacementRequest request_placement(const Session& s, xcb_window_t w, bool with_state) {
    return {xcb_get_geometry(s.conn(), w), xcb_translate_coordinates(s.conn(), w, s.root(), 0, 0),
            s.request(w, s.atom(net_frame_extents), XCB_ATOM_CARDINAL),
            with_state ? s.request(w, s.atom(net_wm_state), XCB_ATOM_ATOM) : xcb_get_property_cookie_t{},
            with_state};
}

Placement read_placement(const Session& s, const PlacementRequest& r) {
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(s.conn(), r.geometry, nullptr);
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(s.conn(), r.origin, nullptr);
    Placement out;
    out.extents = extents_from(s.reply(r.extents, XCB_ATOM_CARDINAL));
    if (r.with_state) {
        const auto state = Session::words(s.reply(r.state, XCB_ATOM_ATOM));
        out.maximized = std::ranges::any_of(state, [&](std::uint32_t a) {
            return a == s.atom(net_wm_state_maximized_vert) || a == s.atom(net_wm_state_maximized_horz);
        });
    }
    if (geometry != nullptr && origin != nullptr) {
        const auto& e = out.extents;
        out.frame = PixelRect{origin->dst_x - e.left, origin->dst_y - e.top,
                              geometry->width + e.left + e.right, geometry->height + e.top + e.bottom};
    }
    std::free(geometry);
    std::free(origin);
    return out;
}

Placement placement(const Session& s, xcb_window_t w, bool with_state) {
    return read_placement(s, request_placement(s, w, with_state));
}

std::optional<PixelRect> pixel_frame(const Session& s, xcb_window_t w) {
    return placement(s, w, false).frame;
}

// Polls `done` until it holds or the window manager had its time (and `extra` more).
template <typename F>
bool settle(F&& done, Clock::duration extra = {}) {
    const auto deadline = Clock::now() + settle_timeout + extra;
    while (true) {
        if (done()) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(poll_interval);
    }
}

std::int64_t to_pixels(double points) {
    return std::llround(points * linux_desktop::display_scale());
}

double to_points(std::int64_t pixels) {
    return static_cast<double>(pixels) / linux_desktop::display_scale();
}

xcb_window_t xid(ax::Window w) {
    return static_cast<xcb_window_t>(w.id);
}

std::optional<ax::Window> focused_window() {
    Session s;
    if (!s) {
        return std::nullopt;
    }
    const auto active = s.cardinals(s.root(), s.atom(net_active_window), XCB_ATOM_WINDOW);
    if (active.empty() || active[0] == XCB_WINDOW_NONE || active[0] == s.root()) {
        return std::nullopt;
    }
    return Window{active[0]};
}

std::vector<ax::Window> windows_of_pid(std::int32_t pid) {
    Session s;
    std::vector<Window> out;
    if (!s) {
        return out;
    }
    // Dialogs too: the user moves them like any other window of the application.
    for (const auto& c : clients(s, false)) {
        if (c.pid == pid && (c.normal || c.dialog)) {
            out.push_back({c.window});
        }
    }
    return out;
}

std::optional<Rect> frame(Window window) {
    Session s;
    if (!s) {
        return std::nullopt;
    }
    const auto f = pixel_frame(s, xid(window));
    if (!f) {
        return std::nullopt;
    }
    return Rect{to_points(f->x), to_points(f->y), to_points(f->w), to_points(f->h)};
}

std::vector<ax::Description> describe(const std::vector<Window>& windows) {
    std::vector<Description> out(windows.size());
    Session s;
    if (!s) {
        return out;
    }
    // Every request first, then every answer: one round trip for all the windows.
    struct Pending {
        PlacementRequest placement;
        xcb_get_property_cookie_t name;
        xcb_get_property_cookie_t legacy;
    };
    std::vector<Pending> pending;
    pending.reserve(windows.size());
    for (const auto& w : windows) {
        pending.push_back({request_placement(s, xid(w), false),
                           s.request(xid(w), s.atom(net_wm_name), s.atom(utf8_string)),
                           s.request(xid(w), XCB_ATOM_WM_NAME, XCB_ATOM_STRING)});
    }
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (const auto f = read_placement(s, pending[i].placement).frame) {
            out[i].frame = Rect{to_points(f->x), to_points(f->y), to_points(f->w), to_points(f->h)};
        }
        auto name = s.reply(pending[i].name, s.atom(utf8_string));
        const auto legacy = s.reply(pending[i].legacy, XCB_ATOM_STRING);
        if (name) {
            out[i].title = std::move(name);
        } else if (legacy) {
            // STRING is Latin-1.
            std::string utf8;
            for (const unsigned char ch : *legacy) {
                if (ch < 0x80) {
                    utf8 += static_cast<char>(ch);
                } else {
                    utf8 += static_cast<char>(0xC0U | (ch >> 6U));
                    utf8 += static_cast<char>(0x80U | (ch & 0x3FU));
                }
            }
            out[i].title = std::move(utf8);
        }
    }
    return out;
}

// Every request goes out before any answer is awaited, and the window manager works through
// them while we wait for all at once: a layout of fifty windows costs about what one move does.
std::optional<std::string> title(Window window) {
    return describe({window}).at(0).title;
}

void set_frames(const std::vector<FrameChange>& changes) {
    Session s;
    if (!s) {
        return;
    }
    struct Move {
        xcb_window_t window;
        PixelRect wanted;
        Placement now;
    };
    std::vector<Move> moves;
    {
        std::vector<PlacementRequest> requests;
        requests.reserve(changes.size());
        for (const auto& c : changes) {
            requests.push_back(request_placement(s, xid(c.window), true));
        }
        for (std::size_t i = 0; i < changes.size(); ++i) {
            // A window named twice ends where the last change puts it, as one move after the
            // other would leave it.
            const bool named_again =
                std::any_of(changes.begin() + static_cast<std::ptrdiff_t>(i) + 1, changes.end(),
                            [&](const FrameChange& c) { return c.window == changes[i].window; });
            const Rect& target = changes[i].frame;
            // Edges rounded, not sizes, so neighbouring snaps (thirds) meet without a gap.
            const std::int64_t left = to_pixels(target.x);
            const std::int64_t top = to_pixels(target.y);
            const PixelRect wanted{left, top, to_pixels(target.x + target.width) - left,
                                   to_pixels(target.y + target.height) - top};
            Placement now = read_placement(s, requests[i]);
            if (named_again) {
                continue;
            }
            // A window that is gone is left alone, and so is one already there (a window
            // manager may ignore a request that changes nothing).
            if (now.frame && !(now.frame == wanted && !now.maximized)) {
                moves.push_back({xid(changes[i].window), wanted, now});
            }
        }
    }
    // Reads the windows that have not arrived yet; true once all have (or are gone).
    const auto read_all = [&](bool with_state, const auto& arrived) {
        std::vector<std::pair<Move*, PlacementRequest>> requests;
        for (auto& m : moves) {
            if (m.now.frame && !arrived(m)) {
                requests.emplace_back(&m, request_placement(s, m.window, with_state));
            }
        }
        bool all = true;
        for (auto& [m, request] : requests) {
            m->now = read_placement(s, request);
            all = all && (!m->now.frame || arrived(*m));
        }
        return all;
    };
    const auto extra_time = std::chrono::milliseconds(5) * static_cast<int>(moves.size());

    // A maximized window ignores moves: leave that state first, and wait for the decorations
    // to change with it.
    if (std::ranges::any_of(moves, [](const Move& m) { return m.now.maximized; })) {
        for (const auto& m : moves) {
            if (m.now.maximized) {
                s.client_message(
                    m.window, s.atom(net_wm_state),
                    {0, s.atom(net_wm_state_maximized_vert), s.atom(net_wm_state_maximized_horz), 2, 0});
            }
        }
        settle([&] { return read_all(true, [](const Move& m) { return !m.now.maximized; }); }, extra_time);
    }

    for (int attempt = 0; attempt < 2 && !moves.empty(); ++attempt) {
        for (const auto& m : moves) {
            const auto& e = m.now.extents;
            // NorthWest gravity: x, y place the frame's outer corner; w, h are the client's size.
            constexpr std::uint32_t north_west = 1;
            constexpr std::uint32_t all_fields = (1U << 8U) | (1U << 9U) | (1U << 10U) | (1U << 11U);
            constexpr std::uint32_t from_pager = 2U << 12U;
            const auto client_w = std::max<std::int64_t>(1, m.wanted.w - e.left - e.right);
            const auto client_h = std::max<std::int64_t>(1, m.wanted.h - e.top - e.bottom);
            s.client_message(m.window, s.atom(net_moveresize_window),
                             {north_west | all_fields | from_pager, static_cast<std::uint32_t>(m.wanted.x),
                              static_cast<std::uint32_t>(m.wanted.y), static_cast<std::uint32_t>(client_w),
                              static_cast<std::uint32_t>(client_h)});
        }
        // Window managers ignore some requests (one identical to the last, or one made while
        // busy); read back, and ask once more for the windows where it did not happen.
        settle([&] { return read_all(false, [](const Move& m) { return m.now.frame == m.wanted; }); },
               extra_time);
        std::erase_if(moves, [](const Move& m) { return !m.now.frame || m.now.frame == m.wanted; });
    }
}

void raise_and_focus(Window window) {
    Session s;
    if (!s) {
        return;
    }
    const auto w = xid(window);
    const auto active = s.cardinals(s.root(), s.atom(net_active_window), XCB_ATOM_WINDOW);
    const std::uint32_t current = active.empty() ? std::uint32_t{XCB_WINDOW_NONE} : active[0];
    // Source 2: a pager acting for the user; a window manager may refuse source 1 as stealing.
    s.client_message(w, s.atom(net_active_window), {2, XCB_CURRENT_TIME, current, 0, 0});
    // The next press (another cycle) must see the new focus.
    settle([&] {
        const auto now = s.cardinals(s.root(), s.atom(net_active_window), XCB_ATOM_WINDOW);
        return !now.empty() && now[0] == w;
    });
}

std::optional<std::int32_t> pid_of(Window window) {
    Session s;
    if (!s) {
        return std::nullopt;
    }
    return window_pid(s, xid(window));
}

std::vector<ax::RunningApp> running_apps() {
    Session s;
    std::vector<RunningApp> out;
    if (!s) {
        return out;
    }
    // Our own windows are the settings window and panels, not an application's.
    const auto own = static_cast<std::int32_t>(::getpid());
    for (auto& c : clients(s, true)) {
        if (!c.pid || *c.pid == own || !c.normal || c.app_class.empty()) {
            continue;
        }
        if (std::ranges::none_of(out, [&](const RunningApp& a) { return a.pid == *c.pid; })) {
            out.push_back({.pid = *c.pid, .app_id = std::move(c.app_class)});
        }
    }
    return out;
}

Rect main_display_work_area() {
    const Rect monitor = linux_desktop::x11_main_display_bounds();
    Session s;
    if (!s) {
        return monitor;
    }
    const auto areas_cookie = s.request(s.root(), s.atom(net_workarea), XCB_ATOM_CARDINAL);
    const auto desktop_cookie = s.request(s.root(), s.atom(net_current_desktop), XCB_ATOM_CARDINAL);
    const auto areas = Session::words(s.reply(areas_cookie, XCB_ATOM_CARDINAL));
    const auto desktop = Session::words(s.reply(desktop_cookie, XCB_ATOM_CARDINAL));
    const std::size_t index = desktop.empty() ? 0 : desktop[0];
    if (areas.size() < (index + 1) * 4) {
        return monitor;
    }
    const double ax0 = to_points(areas[index * 4]);
    const double ay0 = to_points(areas[(index * 4) + 1]);
    const double ax1 = ax0 + to_points(areas[(index * 4) + 2]);
    const double ay1 = ay0 + to_points(areas[(index * 4) + 3]);
    // _NET_WORKAREA spans every monitor; clip it to the main one.
    const double x0 = std::max(monitor.x, ax0);
    const double y0 = std::max(monitor.y, ay0);
    const double x1 = std::min(monitor.x + monitor.width, ax1);
    const double y1 = std::min(monitor.y + monitor.height, ay1);
    if (x1 <= x0 || y1 <= y0) {
        return monitor;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

const linux_desktop::WindowControlBackend linux_desktop::x11_window_control = {
    .means = "x11",
    .available = true,
    .is_trusted = x11_is_trusted,
    .main_display_bounds = x11_main_display_bounds,
    .main_display_work_area = main_display_work_area,
    .focused_window = focused_window,
    .windows_of_pid = windows_of_pid,
    .frame = frame,
    .title = title,
    .describe = describe,
    .set_frames = set_frames,
    .raise_and_focus = raise_and_focus,
    .pid_of = pid_of,
    .running_apps = running_apps,
};

} // namespace brumeta::platform
