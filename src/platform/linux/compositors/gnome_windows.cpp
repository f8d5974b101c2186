// Other applications' windows on GNOME, through brumeta's shell extension. A window is named by
// the shell's own window id (never reused while the shell runs); its application is its window
// class (a Wayland window's app_id). Frames are the outer frames in logical coordinates; the
// shell unmaximizes a window before it moves it.
//
// The shell asks a Wayland window to take its new size and the window answers in its own time:
// the window manager reads the list back until the frames are there.
#include <cstdint>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/linux/compositors/gnome_shell_extension.hpp"
#include "platform/linux/session/desktop_backend.hpp"

namespace brumeta::platform {
namespace {

namespace ext = linux_desktop::gnome_extension;
using nlohmann::json;

const char* const no_answer = "GNOME Shell non risponde: impossibile leggere le finestre";

std::expected<std::vector<windows::Listed>, std::string> list() {
    const auto text = ext::windows_json();
    if (!text) {
        return std::unexpected(no_answer);
    }
    const auto all = json::parse(*text, nullptr, false);
    if (!all.is_array()) {
        return std::unexpected(no_answer);
    }
    std::vector<windows::Listed> out;
    for (const auto& w : all) {
        if (!w.is_object() || !w.contains("id") || !w["id"].is_string() || w.value("minimized", false)) {
            continue;
        }
        windows::Listed k;
        try {
            k.id = std::stoull(w["id"].get<std::string>());
        } catch (const std::exception&) {
            continue;
        }
        if (const auto pid = w.value("pid", std::int64_t{0}); pid > 0) {
            k.pid = static_cast<std::int32_t>(pid);
        }
        k.app_id = w.value("app", std::string{});
        k.title = w.value("title", std::string{});
        k.frame = Rect{w.value("x", 0.0), w.value("y", 0.0), w.value("width", 0.0), w.value("height", 0.0)};
        k.focused = w.value("focused", false);
        out.push_back(std::move(k));
    }
    return out;
}

std::expected<void, std::string> apply(const std::vector<windows::Placement>& placements) {
    json moves = json::array();
    for (const auto& p : placements) {
        moves.push_back({{"id", std::to_string(p.id)},
                         {"x", static_cast<int>(p.frame.x)},
                         {"y", static_cast<int>(p.frame.y)},
                         {"width", static_cast<int>(p.frame.width)},
                         {"height", static_cast<int>(p.frame.height)}});
    }
    if (moves.empty()) {
        return {};
    }
    if (!ext::set_frames_json(moves.dump(-1, ' ', true))) {
        return std::unexpected("GNOME Shell non risponde: le finestre non sono state spostate");
    }
    return {};
}

std::expected<void, std::string> activate(std::uint64_t id) {
    if (!ext::activate(std::to_string(id))) {
        return std::unexpected("GNOME Shell non risponde: la finestra non è stata attivata");
    }
    return {};
}

bool trusted() {
    return ext::offered();
}

Rect work_area(std::optional<std::uint64_t> id) {
    std::string window;
    if (id) {
        window = std::to_string(*id);
    } else if (const auto all = list()) {
        for (const auto& w : *all) {
            if (w.focused) {
                window = std::to_string(w.id);
            }
        }
    }
    return ext::work_area(window).value_or(Rect{});
}

Rect screen_bounds() {
    return ext::display_bounds().value_or(Rect{});
}

} // namespace

const linux_desktop::WindowControlBackend linux_desktop::gnome_extension_window_control = {
    .means = "gnome-shell-extension",
    .available = true,
    .is_trusted = trusted,
    .main_display_bounds = screen_bounds,
    .list = list,
    .apply = apply,
    .activate = activate,
    .work_area = work_area,
    // The shell applies a new frame asynchronously, when the window has drawn at its new size:
    // on a loaded machine that took longer than a second, so a layout was reported as not put
    // back although it was a moment later. The wait ends as soon as every frame is there.
    .pace = {.settle = std::chrono::milliseconds(2000),
             .poll = std::chrono::milliseconds(5),
             .attempts = 2,
             .resize_by_difference = false},
};

} // namespace brumeta::platform
