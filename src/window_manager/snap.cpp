#include "window_manager/snap.hpp"

#include "window_manager/actions.hpp"
#include "window_manager/cycling.hpp"
#include "window_manager/geometry.hpp"
#include "window_manager/windows.hpp"

namespace brumeta::window_manager {
namespace {

std::string no_focused_window() {
    return "nessuna finestra attiva da spostare";
}

} // namespace

std::expected<void, std::string> handle_action(std::string_view action) {
    if (action == cycle_action) {
        return cycle_same_app();
    }
    return apply_snap(action);
}

std::expected<void, std::string> apply_snap(std::string_view action) {
    const auto list = windows::listed();
    if (!list) {
        return std::unexpected(list.error());
    }
    const auto window = windows::rules::focused(*list);
    if (!window) {
        return std::unexpected(no_focused_window());
    }
    // The work area, not the full bounds: most desktops let a window slide under a panel, so a
    // half-screen window would lose a strip to it.
    const auto target = snap_rect(action, windows::work_area_of(*window));
    if (!target) {
        return std::unexpected("azione sconosciuta: " + std::string(action));
    }
    return windows::set_frame(*window, *target);
}

std::expected<void, std::string> cycle_same_app() {
    const auto list = windows::listed();
    if (!list) {
        return std::unexpected(list.error());
    }
    const auto focused = windows::rules::focused(*list);
    if (!focused) {
        return std::unexpected(no_focused_window());
    }
    const auto same_app = windows::rules::of_same_app(*list, *focused);
    std::vector<WindowFacts> facts;
    for (auto& d : windows::rules::describe(*list, same_app)) {
        facts.push_back({.title = std::move(d.title), .frame = d.frame});
    }
    const auto self = windows::rules::describe(*list, {*focused}).at(0);
    const auto next = next_in_cycle({.title = self.title, .frame = self.frame}, facts);
    if (!next) {
        return std::unexpected("l'applicazione attiva non ha altre finestre");
    }
    windows::raise_and_focus(same_app[*next]);
    return {};
}

} // namespace brumeta::window_manager
