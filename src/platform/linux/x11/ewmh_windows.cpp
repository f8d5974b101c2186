// Other applications' windows on X11, through the window manager's EWMH interface.
//
// A window is a normal window or dialog of `_NET_CLIENT_LIST`; its application is the class part
// of `WM_CLASS`, its process `_NET_WM_PID`. Frames are the outer frame, decorations included
// (`_NET_FRAME_EXTENTS`), in root coordinates; a maximized window is held where it is.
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

#include <xcb/xcb.h>

#include "platform/linux/session/desktop_backend.hpp"
#include "platform/linux/x11/display_scale.hpp"
#include "platform/linux/x11/x11_display.hpp"
#include "platform/session.hpp"

namespace brumeta::platform {
namespace {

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
    net_supporting_wm_check,
    atom_count,
};
constexpr const char* atom_names[atom_count] = {
    "_NET_ACTIVE_WINDOW",           "_NET_CLIENT_LIST",    "_NET_WM_PID",
    "_NET_FRAME_EXTENTS",           "_NET_WM_NAME",        "UTF8_STRING",
    "_NET_MOVERESIZE_WINDOW",       "_NET_WM_STATE",       "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG",   "_NET_WORKAREA",       "_NET_CURRENT_DESKTOP",
    "_NET_SUPPORTING_WM_CHECK",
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

// The class part of WM_CLASS ("instance\0class\0"); empty when there is none.
std::string class_from(const std::optional<std::string>& bytes) {
    if (!bytes) {
        return {};
    }
    const auto first_end = bytes->find('\0');
    if (first_end == std::string::npos) {
        return {};
    }
    const auto rest = bytes->substr(first_end + 1);
    return rest.substr(0, rest.find('\0'));
}

// The title: _NET_WM_NAME, else WM_NAME (STRING is Latin-1).
std::optional<std::string> title_from(std::optional<std::string> name,
                                      const std::optional<std::string>& legacy) {
    if (name || !legacy) {
        return name;
    }
    std::string utf8;
    for (const unsigned char ch : *legacy) {
        if (ch < 0x80) {
            utf8 += static_cast<char>(ch);
        } else {
            utf8 += static_cast<char>(0xC0U | (ch >> 6U));
            utf8 += static_cast<char>(0x80U | (ch & 0x3FU));
        }
    }
    return utf8;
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
};

PlacementRequest request_placement(const Session& s, xcb_window_t w) {
    return {xcb_get_geometry(s.conn(), w), xcb_translate_coordinates(s.conn(), w, s.root(), 0, 0),
            s.request(w, s.atom(net_frame_extents), XCB_ATOM_CARDINAL),
            s.request(w, s.atom(net_wm_state), XCB_ATOM_ATOM)};
}

Placement read_placement(const Session& s, const PlacementRequest& r) {
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(s.conn(), r.geometry, nullptr);
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(s.conn(), r.origin, nullptr);
    Placement out;
    out.extents = extents_from(s.reply(r.extents, XCB_ATOM_CARDINAL));
    const auto state = Session::words(s.reply(r.state, XCB_ATOM_ATOM));
    out.maximized = std::ranges::any_of(state, [&](std::uint32_t a) {
        return a == s.atom(net_wm_state_maximized_vert) || a == s.atom(net_wm_state_maximized_horz);
    });
    if (geometry != nullptr && origin != nullptr) {
        const auto& e = out.extents;
        out.frame = PixelRect{origin->dst_x - e.left, origin->dst_y - e.top,
                              geometry->width + e.left + e.right, geometry->height + e.top + e.bottom};
    }
    std::free(geometry);
    std::free(origin);
    return out;
}

std::int64_t to_pixels(double points) {
    return std::llround(points * linux_desktop::display_scale());
}

double to_points(std::int64_t pixels) {
    return static_cast<double>(pixels) / linux_desktop::display_scale();
}

const char* const no_display = "il server X non risponde: impossibile leggere le finestre";

// Every request first, then every answer: one round trip for all the windows, however many.
std::expected<std::vector<windows::Listed>, std::string> list() {
    Session s;
    if (!s) {
        return std::unexpected(no_display);
    }
    const auto active_cookie = s.request(s.root(), s.atom(net_active_window), XCB_ATOM_WINDOW);
    const auto clients = s.cardinals(s.root(), s.atom(net_client_list), XCB_ATOM_WINDOW);
    struct Pending {
        xcb_get_property_cookie_t pid, type, cls, name, legacy;
        PlacementRequest placement;
    };
    std::vector<Pending> pending;
    pending.reserve(clients.size());
    for (const auto w : clients) {
        pending.push_back({s.request(w, s.atom(net_wm_pid), XCB_ATOM_CARDINAL),
                           s.request(w, s.atom(net_wm_window_type), XCB_ATOM_ATOM),
                           s.request(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING),
                           s.request(w, s.atom(net_wm_name), s.atom(utf8_string)),
                           s.request(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING), request_placement(s, w)});
    }
    const auto active = Session::words(s.reply(active_cookie, XCB_ATOM_WINDOW));
    std::vector<windows::Listed> out;
    out.reserve(clients.size());
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const auto& p = pending[i];
        windows::Listed w{
            .id = clients[i],
            .pid = pid_from(s.reply(p.pid, XCB_ATOM_CARDINAL)),
            .app_id = class_from(s.reply(p.cls, XCB_ATOM_STRING)),
            .title = title_from(s.reply(p.name, s.atom(utf8_string)), s.reply(p.legacy, XCB_ATOM_STRING)),
            .frame = std::nullopt,
            .focused = !active.empty() && active[0] == clients[i],
            .held = false};
        const auto type_bytes = s.reply(p.type, XCB_ATOM_ATOM);
        const auto types = Session::words(type_bytes);
        const auto placement = read_placement(s, p.placement);
        if (const auto& f = placement.frame) {
            w.frame = Rect{to_points(f->x), to_points(f->y), to_points(f->w), to_points(f->h)};
        }
        w.held = placement.maximized;
        // A window that declares no type is normal; dialogs are moved like any other window.
        const bool normal =
            !type_bytes || std::ranges::find(types, s.atom(net_wm_window_type_normal)) != types.end();
        const bool dialog = std::ranges::find(types, s.atom(net_wm_window_type_dialog)) != types.end();
        if (normal || dialog) {
            out.push_back(std::move(w));
        }
    }
    return out;
}

// Polls `done` until it holds or the window manager had its time.
template <typename F>
void wait_until(F&& done) {
    const auto deadline = Clock::now() + settle_timeout;
    while (!done() && Clock::now() < deadline) {
        std::this_thread::sleep_for(poll_interval);
    }
}

std::expected<void, std::string> apply(const std::vector<windows::Placement>& placements) {
    Session s;
    if (!s) {
        return std::unexpected("il server X non risponde: le finestre non sono state spostate");
    }
    struct Move {
        xcb_window_t window;
        PixelRect wanted;
        Placement now;
    };
    std::vector<Move> moves;
    std::vector<PlacementRequest> requests;
    requests.reserve(placements.size());
    for (const auto& p : placements) {
        requests.push_back(request_placement(s, static_cast<xcb_window_t>(p.id)));
    }
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Rect& target = placements[i].frame;
        const std::int64_t left = to_pixels(target.x);
        const std::int64_t top = to_pixels(target.y);
        Placement now = read_placement(s, requests[i]);
        if (now.frame) { // a window that is gone is left alone
            moves.push_back({static_cast<xcb_window_t>(placements[i].id),
                             {left, top, to_pixels(target.x + target.width) - left,
                              to_pixels(target.y + target.height) - top},
                             now});
        }
    }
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
        wait_until([&] {
            std::vector<std::pair<Move*, PlacementRequest>> asked;
            for (auto& m : moves) {
                if (m.now.maximized) {
                    asked.emplace_back(&m, request_placement(s, m.window));
                }
            }
            for (auto& [m, request] : asked) {
                m->now = read_placement(s, request);
            }
            return std::ranges::none_of(moves, [](const Move& m) { return m.now.frame && m.now.maximized; });
        });
    }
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
    return {};
}

std::expected<void, std::string> activate(std::uint64_t id) {
    Session s;
    if (!s) {
        return std::unexpected("il server X non risponde: la finestra non e' stata attivata");
    }
    const auto active = s.cardinals(s.root(), s.atom(net_active_window), XCB_ATOM_WINDOW);
    const std::uint32_t current = active.empty() ? std::uint32_t{XCB_WINDOW_NONE} : active[0];
    // Source 2: a pager acting for the user; a window manager may refuse source 1 as stealing.
    s.client_message(static_cast<xcb_window_t>(id), s.atom(net_active_window),
                     {2, XCB_CURRENT_TIME, current, 0, 0});
    return {};
}

// The main monitor's share of _NET_WORKAREA; the work area of one monitor is what windows get
// on any (a window's own monitor is not looked up).
Rect work_area(std::optional<std::uint64_t> /*id*/) {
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
    .list = list,
    .apply = apply,
    .activate = activate,
    .work_area = work_area,
    // Window managers ignore some requests (one identical to the last, or one made while busy):
    // a frame that did not arrive is asked for once more.
    .pace = {.settle = settle_timeout,
             .poll = std::chrono::milliseconds(1),
             .attempts = 2,
             .resize_by_difference = false},
};

std::optional<std::string> session::window_manager_name() {
    // A native Wayland client has no window manager of X11 to ask, even where XWayland runs.
    if (session::display() == session::Display::wayland) {
        return std::nullopt;
    }
    Session s;
    if (!s) {
        return std::nullopt;
    }
    // The check window must point at itself too, or it is a leftover of a manager that is gone.
    const auto check = s.cardinals(s.root(), s.atom(net_supporting_wm_check), XCB_ATOM_WINDOW);
    if (check.empty() || check[0] == XCB_WINDOW_NONE ||
        s.cardinals(check[0], s.atom(net_supporting_wm_check), XCB_ATOM_WINDOW) != check) {
        return std::nullopt;
    }
    auto name = s.property(check[0], s.atom(net_wm_name), s.atom(utf8_string));
    if (!name || name->empty()) {
        return std::nullopt;
    }
    return name;
}

} // namespace brumeta::platform
