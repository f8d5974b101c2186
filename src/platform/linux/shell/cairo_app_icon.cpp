// Draws the icon with cairo (three bands of mist on a blue tile, the same picture as
// data/com.mirapo.brumeta.svg), so a program run from its build tree needs no image file. Tray
// hosts load it by path. An installed program uses the scalable icon installed with it.
#include <filesystem>
#include <numbers>

#include <cairo.h>
#include <glib.h>

#include "platform/linux/shell/app_icon.hpp"

namespace brumeta::platform::linux_desktop {
namespace {

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    constexpr double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

std::string draw_icon() {
    const std::filesystem::path dir = std::filesystem::path(g_get_user_runtime_dir()) / "com.mirapo.brumeta";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / "brumeta.png").string();
    constexpr int size = 64;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    rounded_rect(cr, 2, 2, size - 4, size - 4, 14);
    cairo_set_source_rgb(cr, 0.23, 0.43, 0.65);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7);
    const double bands[][2] = {{14, 44}, {20, 50}, {14, 38}};
    for (int i = 0; i < 3; ++i) {
        const double y = 20 + i * 12;
        cairo_move_to(cr, bands[i][0], y);
        cairo_line_to(cr, bands[i][1], y);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? path : std::string();
}

} // namespace

std::optional<ThemeIcon> installed_app_icon() {
    static const std::optional<ThemeIcon> icon = []() -> std::optional<ThemeIcon> {
        constexpr const char* name = "com.mirapo.brumeta";
        std::error_code ec;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) {
            return std::nullopt;
        }
        const std::filesystem::path icons = program.parent_path().parent_path() / "share" / "icons";
        if (!std::filesystem::is_regular_file(
                icons / "hicolor" / "scalable" / "apps" / (std::string(name) + ".svg"), ec)) {
            return std::nullopt;
        }
        return ThemeIcon{name, icons.string()};
    }();
    return icon;
}

const std::string& app_icon_path() {
    static const std::string path = draw_icon();
    return path;
}

} // namespace brumeta::platform::linux_desktop
