// Other applications' windows on KWin, through its scripting (kwin_scripting.hpp), on KWin 5.27
// and Plasma 6. A window is a normal window or dialog of KWin's list, named by its internalId; we
// hand out small numbers for those. Its application is its resourceClass (the app_id of a
// Wayland window, the WM_CLASS class of an X11 one). Frames are KWin's frameGeometry: the outer
// frame with the decorations KWin draws, in logical coordinates. A snap fills the maximize area
// of the window's output (its output less the panels).
//
// Every answer is one script round trip: the list, a batch of moves, an activation.
#include <algorithm>
#include <mutex>
#include <string>

#include "platform/linux/compositors/kwin_scripting.hpp"
#include "platform/linux/session/desktop_backend.hpp"

namespace brumeta::platform {
namespace {

namespace scripting = linux_desktop::kwin_scripting;
using nlohmann::json;

const char* const no_answer = "KWin non risponde: impossibile leggere le finestre";
const char* const not_done = "KWin non risponde: le finestre non sono state spostate";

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

std::optional<std::string> uuid_of(std::uint64_t id) {
    auto& i = ids();
    std::scoped_lock lock(i.mutex);
    if (id == 0 || id > i.uuids.size()) {
        return std::nullopt;
    }
    return i.uuids[id - 1];
}

std::string js(const json& value) {
    return value.dump(-1, ' ', true);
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

std::optional<Rect> rect_of(const json& r) {
    if (!r.is_array() || r.size() != 4 ||
        !std::ranges::all_of(r, [](const json& v) { return v.is_number(); })) {
        return std::nullopt;
    }
    return Rect{r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

std::expected<std::vector<windows::Listed>, std::string> list() {
    const auto listed = scripting::run(list_script);
    if (!listed || !listed->is_array()) {
        return std::unexpected(no_answer);
    }
    std::vector<windows::Listed> out;
    for (const auto& w : *listed) {
        if (!w.is_object() || !w.contains("id") || !w["id"].is_string()) {
            continue;
        }
        windows::Listed k;
        k.id = number_of(w["id"].get<std::string>());
        if (const auto pid = w.value("pid", std::int64_t{0}); pid > 0) {
            k.pid = static_cast<std::int32_t>(pid);
        }
        k.app_id = w.value("cls", std::string{});
        k.title = w.value("title", std::string{});
        if (const auto f = w.find("frame"); f != w.end()) {
            k.frame = rect_of(*f);
        }
        k.focused = w.value("active", false);
        out.push_back(std::move(k));
    }
    return out;
}

std::expected<void, std::string> apply(const std::vector<windows::Placement>& placements) {
    json moves = json::array();
    for (const auto& p : placements) {
        if (const auto uuid = uuid_of(p.id)) {
            moves.push_back({*uuid, p.frame.x, p.frame.y, p.frame.width, p.frame.height});
        }
    }
    if (moves.empty()) {
        return {};
    }
    // A maximized window keeps its place until it is restored; restoring one that is not
    // maximized changes nothing.
    const auto done = scripting::run("const moves = " + js(moves) +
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
        return std::unexpected(not_done);
    }
    return {};
}

std::expected<void, std::string> activate(std::uint64_t id) {
    const auto uuid = uuid_of(id);
    if (!uuid) {
        return {};
    }
    const auto done = scripting::run("const all = windows();\n"
                                     "for (let i = 0; i < all.length; ++i) {\n"
                                     "  if (idOf(all[i]) === " +
                                     js(*uuid) +
                                     ") activate(all[i]);\n"
                                     "}\n"
                                     "reply(true);\n");
    if (!done) {
        return std::unexpected("KWin non risponde: la finestra non e' stata attivata");
    }
    return {};
}

// KWin asks no consent of a script's caller: its scripting interface being there is enough.
bool trusted() {
    return scripting::offered();
}

// An area of the window's output (of the active window's, of the active output without one),
// as KWin's clientArea gives it: `option` 2 is MaximizeArea (less the panels), 7 ScreenArea.
Rect client_area(int option, std::optional<std::uint64_t> id) {
    const auto uuid = id ? uuid_of(*id) : std::nullopt;
    const auto area = scripting::run("const option = " + std::to_string(option) +
                                     ";\nconst wanted = " + js(uuid.value_or("")) +
                                     ";\n"
                                     "let a = activeWindow();\n"
                                     "const all = windows();\n"
                                     "for (let i = 0; i < all.length; ++i) {\n"
                                     "  if (wanted !== \"\" && idOf(all[i]) === wanted) a = all[i];\n"
                                     "}\n"
                                     "const r = a ? workspace.clientArea(option, a)\n"
                                     "            : workspace.clientArea(option, workspace.activeScreen, "
                                     "workspace.currentDesktop);\n"
                                     "reply([r.x, r.y, r.width, r.height]);\n");
    return area ? rect_of(*area).value_or(Rect{}) : Rect{};
}

Rect work_area(std::optional<std::uint64_t> id) {
    return client_area(2, id);
}

Rect screen_bounds() {
    return client_area(7, std::nullopt);
}

} // namespace

const linux_desktop::WindowControlBackend linux_desktop::kwin_window_control = {
    .means = "kwin-scripting",
    .available = true,
    .is_trusted = trusted,
    .main_display_bounds = screen_bounds,
    .list = list,
    .apply = apply,
    .activate = activate,
    .work_area = work_area,
    // KWin applies a new geometry asynchronously.
    .pace = {.settle = std::chrono::milliseconds(500),
             .poll = std::chrono::milliseconds(5),
             .attempts = 2,
             .resize_by_difference = false},
};

} // namespace brumeta::platform
