#include "platform/linux/shell/gtk_panel_shape.hpp"

#include <algorithm>
#include <cmath>

namespace brumeta::platform::linux_desktop {
namespace {

// The surface as whole pixels: a band for the straight part and one row per pixel of each
// rounded corner, left out where the row's middle falls outside the corner's circle.
cairo_region_t* rounded_region(const PanelSurface& s) {
    cairo_region_t* region = cairo_region_create();
    const int r = std::clamp(s.radius, 0, std::min(s.width, s.height) / 2);
    const cairo_rectangle_int_t band{s.x, s.y + r, s.width, s.height - (2 * r)};
    cairo_region_union_rectangle(region, &band);
    for (int row = 0; row < r; ++row) {
        const double dy = r - row - 0.5;
        const auto inset = static_cast<int>(std::lround(r - std::sqrt((double(r) * r) - (dy * dy))));
        const cairo_rectangle_int_t top{s.x + inset, s.y + row, s.width - (2 * inset), 1};
        const cairo_rectangle_int_t bottom{s.x + inset, s.y + s.height - 1 - row, s.width - (2 * inset), 1};
        cairo_region_union_rectangle(region, &top);
        cairo_region_union_rectangle(region, &bottom);
    }
    return region;
}

// True when the window shows what lies beneath its transparent pixels: a compositor runs and
// the window was made with an alpha channel (it was, if one ran when it was created).
bool see_through(GtkWidget* widget) {
    GdkScreen* screen = gtk_widget_get_screen(widget);
    return gdk_screen_is_composited(screen) != FALSE &&
           gtk_widget_get_visual(widget) == gdk_screen_get_rgba_visual(screen);
}

void apply_shape(ShellWindow& w) {
    if (!w.surface) {
        return;
    }
    GtkWidget* widget = GTK_WIDGET(w.window);
    cairo_region_t* region = rounded_region(*w.surface);
    gtk_widget_input_shape_combine_region(widget, region);
    gtk_widget_shape_combine_region(widget, see_through(widget) ? nullptr : region);
    cairo_region_destroy(region);
}

void on_composited_changed(GdkScreen* /*screen*/, gpointer /*data*/) {
    for (auto& w : shell_state().windows) {
        apply_shape(*w);
    }
}

std::optional<int> whole(const shell::Json& args, const char* name) {
    const auto it = args.find(name);
    if (it == args.end() || !it->is_number()) {
        return std::nullopt;
    }
    const double value = it->get<double>();
    if (!std::isfinite(value) || std::abs(value) > 100000) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(value));
}

} // namespace

std::expected<void, std::string> set_panel_surface(ShellWindow& w, const shell::Json& args) {
    const auto x = whole(args, "x");
    const auto y = whole(args, "y");
    const auto width = whole(args, "width");
    const auto height = whole(args, "height");
    const auto radius = whole(args, "radius");
    if (!x || !y || !width || !height || !radius || *width <= 0 || *height <= 0 || *radius < 0) {
        return std::unexpected("superficie non valida: servono x, y, width, height e radius");
    }
    if (!w.spec.transparent) {
        return {};
    }
    const PanelSurface surface{*x, *y, *width, *height, *radius};
    if (w.surface == surface) {
        return {};
    }
    w.surface = surface;
    apply_shape(w);
    return {};
}

void follow_compositing() {
    g_signal_connect(gdk_screen_get_default(), "composited-changed", G_CALLBACK(on_composited_changed),
                     nullptr);
}

bool takes_clicks_at(const ShellWindow& w, double x, double y) {
    if (!w.surface) {
        return true;
    }
    const auto& s = *w.surface;
    return x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.height;
}

} // namespace brumeta::platform::linux_desktop
