// Other applications' windows on Sway, through its IPC. A window is a view of Sway's tree named
// by its con_id; its application is its app_id (the WM_CLASS class for XWayland windows).
// Frames are outer frames, title bar and borders included, in layout coordinates; a snap fills
// the usable area of the focused window's workspace (its output less the bars).
//
// Only a floating container can take any size and place, so a window is made floating before
// it is moved (a tiled one is held where it is). `resize set` re-centres the container, so it
// comes first and `move absolute position` places the frame's corner after it. Sway 1.7 sizes a
// floating container as a whole, title bar and borders included, other versions may size the
// application's surface: the window manager asks again by the difference.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/linux/compositors/sway_ipc.hpp"
#include "platform/linux/session/desktop_backend.hpp"

namespace brumeta::platform {
namespace {

namespace ipc = linux_desktop::sway_ipc;
using nlohmann::json;

const char* const no_answer = "Sway non risponde: impossibile leggere le finestre";

std::expected<std::vector<windows::Listed>, std::string> list() {
    const auto tree = ipc::request(ipc::get_tree);
    if (!tree) {
        return std::unexpected(no_answer);
    }
    std::vector<windows::Listed> out;
    for (auto& v : ipc::views(*tree)) {
        out.push_back({.id = static_cast<std::uint64_t>(v.con_id),
                       .pid = v.pid,
                       .app_id = std::move(v.app_id),
                       .title = std::move(v.title),
                       .frame = v.frame,
                       .focused = v.focused,
                       .held = !v.floating});
    }
    return out;
}

// Runs the commands; an error with Sway's own words when one of them failed.
std::expected<void, std::string> run(const std::string& commands) {
    if (commands.empty()) {
        return {};
    }
    const auto results = ipc::request(ipc::run_command, commands);
    if (!results) {
        return std::unexpected("Sway non risponde: il comando non e' stato eseguito");
    }
    if (!results->is_array()) {
        return std::unexpected("Sway ha dato una risposta illeggibile al comando");
    }
    for (const auto& r : *results) {
        if (!r.is_object() || !r.value("success", false)) {
            const auto error = r.is_object() && r.contains("error") && r["error"].is_string()
                                   ? r["error"].get<std::string>()
                                   : std::string("nessun motivo dato");
            return std::unexpected("Sway ha rifiutato il comando: " + error);
        }
    }
    return {};
}

std::string px(double v) {
    return std::to_string(std::lround(v)) + " px";
}

std::expected<void, std::string> apply(const std::vector<windows::Placement>& placements) {
    const auto tree = ipc::request(ipc::get_tree);
    if (!tree) {
        return std::unexpected(no_answer);
    }
    const auto views = ipc::views(*tree);
    // Floating goes in the same batch: the application then hears of one new size only, and no
    // answer of its to an earlier size can undo ours.
    std::string commands;
    for (const auto& p : placements) {
        const auto view = std::ranges::find(views, static_cast<std::int64_t>(p.id), &ipc::View::con_id);
        if (view == views.end()) {
            continue; // gone
        }
        const std::string target = "[con_id=" + std::to_string(view->con_id) + "] ";
        if (!view->floating) {
            commands += target + "floating enable; ";
        }
        commands += target;
        commands += "resize set width " + px(std::max(1.0, p.frame.width));
        commands += " height " + px(std::max(1.0, p.frame.height)) + "; ";
        commands += target;
        commands += "move absolute position " + px(p.frame.x) + " " + px(p.frame.y) + "; ";
    }
    return run(commands);
}

std::expected<void, std::string> activate(std::uint64_t id) {
    return run("[con_id=" + std::to_string(id) + "] focus");
}

bool trusted() {
    return ipc::request(ipc::get_tree).has_value();
}

// The usable area of the window's workspace; of the focused one without a window.
Rect work_area(std::optional<std::uint64_t> id) {
    const auto tree = ipc::request(ipc::get_tree);
    if (!tree) {
        return {};
    }
    if (id) {
        const auto views = ipc::views(*tree);
        const auto view = std::ranges::find(views, static_cast<std::int64_t>(*id), &ipc::View::con_id);
        if (view != views.end()) {
            return view->usable_area;
        }
    }
    return ipc::focused_usable_area(*tree).value_or(Rect{});
}

// The first active output's rectangle, for the callers that want bounds.
Rect output_bounds() {
    const auto outputs = ipc::request(ipc::get_outputs);
    if (outputs && outputs->is_array()) {
        for (const auto& output : *outputs) {
            if (output.value("active", false) && output.contains("rect")) {
                const auto& r = output["rect"];
                return {r.value("x", 0.0), r.value("y", 0.0), r.value("width", 0.0), r.value("height", 0.0)};
            }
        }
    }
    return work_area(std::nullopt);
}

} // namespace

const linux_desktop::WindowControlBackend linux_desktop::sway_window_control = {
    .means = "sway-ipc",
    .available = true,
    .is_trusted = trusted,
    .main_display_bounds = output_bounds,
    .list = list,
    .apply = apply,
    .activate = activate,
    .work_area = work_area,
    // Sway and the application may take their time to agree on a new size.
    .pace = {.settle = std::chrono::milliseconds(500),
             .poll = std::chrono::milliseconds(2),
             .attempts = 3,
             .resize_by_difference = true},
};

} // namespace brumeta::platform
