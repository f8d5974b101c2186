// Tray icon through Ayatana AppIndicator (StatusNotifierItem with a D-Bus menu; without a
// StatusNotifier host the library falls back to an XEmbed icon on X11, which shows no label).
#include <map>
#include <memory>
#include <utility>

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include "platform/linux/glib/main_thread.hpp"
#include "platform/linux/keyboard/x11_keys.hpp"
#include "platform/linux/session/desktop_backend.hpp"
#include "platform/linux/session/desktop_session.hpp"
#include "platform/linux/shell/app_icon.hpp"
#include "platform/linux/shell/gnome_shell_tray.hpp"
#include "platform/linux/shell/gtk_windows.hpp"
#include "platform/tray.hpp"

namespace brumeta::platform {
namespace {

// The item's title, which panels show as its name or tooltip.
constexpr const char* app_title = "brumeta";

struct Icon {
    AppIndicator* indicator = nullptr;
    GtkMenu* menu = nullptr;
    std::function<void(const std::string&)> on_select;
};

// Main thread only.
std::map<std::string, Icon>& icons() {
    static auto& all = *new std::map<std::string, Icon>;
    return all;
}

struct Choice {
    std::string icon_id;
    std::string item_id;
};

void on_activate(GtkMenuItem* item, gpointer data) {
    // A panel may forward a click on a greyed item; such an item cannot be chosen.
    if (!gtk_widget_is_sensitive(GTK_WIDGET(item))) {
        return;
    }
    const auto& choice = *static_cast<Choice*>(data);
    auto it = icons().find(choice.icon_id);
    if (it != icons().end() && it->second.on_select) {
        // A copy: the handler may replace this very menu.
        auto handler = it->second.on_select;
        const std::string item_id = choice.item_id;
        handler(item_id);
    }
}

void free_choice(gpointer data, GClosure* /*closure*/) {
    delete static_cast<Choice*>(data);
}

GdkModifierType gdk_modifiers(unsigned int x11_mask) {
    unsigned int mask = x11_mask & ~static_cast<unsigned int>(GDK_MOD4_MASK);
    if ((x11_mask & GDK_MOD4_MASK) != 0U) {
        mask |= GDK_SUPER_MASK; // shown as "Super", which is what the key is called here
    }
    return static_cast<GdkModifierType>(mask);
}

GtkWidget* menu_item(const std::string& icon_id, const MenuItem& item, GtkAccelGroup* accels) {
    if (item.separator) {
        return gtk_separator_menu_item_new();
    }
    std::optional<linux_desktop::Accelerator> accel;
    std::string label = item.label;
    if (item.accelerator && !item.accelerator->empty()) {
        accel = linux_desktop::parse_accelerator(*item.accelerator);
        if (!accel) {
            label += "  (" + *item.accelerator + ")"; // a key GTK cannot name: show the text
        }
    }
    GtkWidget* widget = gtk_menu_item_new_with_label(label.c_str());
    if (accel) {
        // Through an accelerator group that belongs to no window: the item shows the keys and
        // the D-Bus menu exports them, while the keys themselves stay the global hotkey's.
        gtk_widget_add_accelerator(widget, "activate", accels, static_cast<guint>(accel->keysym),
                                   gdk_modifiers(accel->modifiers), GTK_ACCEL_VISIBLE);
    }
    gtk_widget_set_sensitive(widget, item.enabled ? TRUE : FALSE);
    g_signal_connect_data(widget, "activate", G_CALLBACK(on_activate), new Choice{icon_id, item.id},
                          free_choice, GConnectFlags{});
    return widget;
}

GtkMenu* build_menu(const std::string& icon_id, const Menu& menu) {
    GtkWidget* gtk_menu = gtk_menu_new();
    GtkAccelGroup* accels = gtk_accel_group_new();
    g_object_set_data_full(G_OBJECT(gtk_menu), "brumeta-accelerators", accels, g_object_unref);
    for (const auto& item : menu) {
        gtk_menu_shell_append(GTK_MENU_SHELL(gtk_menu), menu_item(icon_id, item, accels));
    }
    gtk_widget_show_all(gtk_menu);
    g_object_ref_sink(gtk_menu); // ours until destroy_menu, whatever the indicator does with its own
    return GTK_MENU(gtk_menu);
}

gboolean destroy_menu(gpointer menu) {
    gtk_widget_destroy(GTK_WIDGET(menu));
    g_object_unref(menu);
    return G_SOURCE_REMOVE;
}

// Reserves room for the widest text of the same shape, so a countdown does not jitter.
std::string label_guide(const std::string& title) {
    std::string guide = title;
    for (char& c : guide) {
        if (c >= '0' && c <= '9') {
            c = '0';
        }
    }
    return guide;
}

// An XEmbed icon lives in an X11 window: a native Wayland client has none, and GTK's status
// icon there has no widget to draw into (it only complains). With no StatusNotifier host the
// tray is then absent, which the shell already covers by opening the settings window.
void without_xembed_fallback_on_wayland(AppIndicator* indicator) {
    if (linux_desktop::session_choice().protocol == linux_desktop::DisplayProtocol::wayland) {
        APP_INDICATOR_GET_CLASS(indicator)->fallback =
            +[](AppIndicator*) -> GtkStatusIcon* { return nullptr; };
    }
}

} // namespace

std::expected<void, std::string> tray::create(const std::string& id, const Menu& menu,
                                              std::function<void(const std::string& item_id)> on_select) {
    auto& all = icons();
    if (auto it = all.find(id); it != all.end()) {
        it->second.on_select = std::move(on_select);
        return set_menu(id, menu);
    }
    AppIndicator* indicator = nullptr;
    if (const auto themed = linux_desktop::installed_app_icon()) {
        // By name from the installed theme: the host draws the SVG at its own size and scale.
        indicator = app_indicator_new_with_path(id.c_str(), themed->name.c_str(),
                                                APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                                themed->theme_path.c_str());
    } else {
        const std::string& icon = linux_desktop::app_icon_path();
        indicator = app_indicator_new(id.c_str(), icon.empty() ? "application-x-executable" : icon.c_str(),
                                      APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    }
    if (indicator == nullptr) {
        return std::unexpected("impossibile creare l'icona nell'area di notifica");
    }
    without_xembed_fallback_on_wayland(indicator);
    app_indicator_set_title(indicator, app_title);
    // Registered with the panel, or fallen back to the X tray: either way the tray has done its
    // start-up work and the shell can start the web engine.
    g_signal_connect(
        indicator, "connection-changed",
        G_CALLBACK(+[](AppIndicator*, gboolean, gpointer) { linux_desktop::create_views_soon(); }), nullptr);
    // The indicator registers itself only once it has a menu.
    GtkMenu* gtk_menu = build_menu(id, menu);
    app_indicator_set_menu(indicator, gtk_menu);
    app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
    linux_desktop::gnome_tray::set_menu(menu, on_select);
    all[id] = Icon{indicator, gtk_menu, std::move(on_select)};
    return {};
}

bool tray::exists(const std::string& id) {
    return linux_desktop::call_on_main<bool>([id]() -> std::optional<bool> { return icons().contains(id); })
        .value_or(false);
}

std::expected<void, std::string> tray::set_menu(const std::string& id, const Menu& menu) {
    auto it = icons().find(id);
    if (it == icons().end()) {
        return std::unexpected("icona non trovata: " + id);
    }
    linux_desktop::gnome_tray::set_menu(menu, it->second.on_select);
    GtkMenu* old = std::exchange(it->second.menu, build_menu(id, menu));
    app_indicator_set_menu(it->second.indicator, it->second.menu);
    // Destroyed later, because one of its items may be the one being activated right now.
    g_idle_add_full(G_PRIORITY_LOW, destroy_menu, old, nullptr);
    return {};
}

void tray::set_title(const std::string& id, const std::optional<std::string>& title) {
    linux_desktop::run_on_main([id, title] {
        auto it = icons().find(id);
        if (it == icons().end()) {
            return;
        }
        linux_desktop::gnome_tray::set_title(title);
        const std::string text = title.value_or("");
        app_indicator_set_label(it->second.indicator, text.c_str(), label_guide(text).c_str());
        if (linux_desktop::desktop_backend().tray_label_in_title) {
            const std::string with_text =
                text.empty() ? app_title : std::string(app_title) + " \u2014 " + text;
            app_indicator_set_title(it->second.indicator, with_text.c_str());
        }
    });
}

} // namespace brumeta::platform
