#include "sni_client.hpp"

namespace brumeta::x11_test {
namespace {

std::pair<std::string, std::string> split_item(const std::string& item) {
    const auto slash = item.find('/');
    return {item.substr(0, slash), item.substr(slash)};
}

DbusMenuItem read_item(GVariant* entry) {
    DbusMenuItem out;
    gint32 id = 0;
    GVariant* props = nullptr;
    GVariant* children = nullptr;
    g_variant_get(entry, "(i@a{sv}@av)", &id, &props, &children);
    out.id = id;
    const gchar* text = nullptr;
    if (g_variant_lookup(props, "label", "&s", &text)) {
        out.label = text;
    }
    gboolean enabled = TRUE;
    if (g_variant_lookup(props, "enabled", "b", &enabled)) {
        out.enabled = enabled != FALSE;
    }
    if (g_variant_lookup(props, "type", "&s", &text)) {
        out.separator = g_strcmp0(text, "separator") == 0;
    }
    if (GVariant* shortcut = g_variant_lookup_value(props, "shortcut", G_VARIANT_TYPE("aas"))) {
        if (g_variant_n_children(shortcut) > 0) {
            GVariant* keys = g_variant_get_child_value(shortcut, 0);
            for (gsize i = 0; i < g_variant_n_children(keys); ++i) {
                const gchar* key = nullptr;
                g_variant_get_child(keys, i, "&s", &key);
                out.shortcut += (i > 0 ? "+" : "") + std::string(key);
            }
            g_variant_unref(keys);
        }
        g_variant_unref(shortcut);
    }
    g_variant_unref(props);
    g_variant_unref(children);
    return out;
}

} // namespace

SniClient::SniClient() {
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    bus_ = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(address);
}

SniClient::~SniClient() {
    if (bus_ != nullptr) {
        g_dbus_connection_close_sync(bus_, nullptr, nullptr);
        g_object_unref(bus_);
    }
}

GVariant* SniClient::call(const std::string& bus_name, const std::string& path, const char* interface,
                          const char* method, GVariant* parameters) {
    return g_dbus_connection_call_sync(bus_, bus_name.c_str(), path.c_str(), interface, method, parameters,
                                       nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
}

std::vector<std::string> SniClient::items() {
    std::vector<std::string> out;
    GVariant* reply =
        call("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties",
             "Get", g_variant_new("(ss)", "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems"));
    if (reply == nullptr) {
        return out;
    }
    GVariant* boxed = nullptr;
    g_variant_get(reply, "(v)", &boxed);
    GVariantIter it;
    g_variant_iter_init(&it, boxed);
    const gchar* item = nullptr;
    while (g_variant_iter_next(&it, "&s", &item)) {
        out.emplace_back(item);
    }
    g_variant_unref(boxed);
    g_variant_unref(reply);
    return out;
}

std::optional<std::string> SniClient::property(const std::string& item, const std::string& name) {
    auto [bus_name, path] = split_item(item);
    GVariant* reply = call(bus_name, path, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.kde.StatusNotifierItem", name.c_str()));
    if (reply == nullptr) {
        return std::nullopt;
    }
    GVariant* boxed = nullptr;
    g_variant_get(reply, "(v)", &boxed);
    std::optional<std::string> out;
    if (g_variant_is_of_type(boxed, G_VARIANT_TYPE_STRING) ||
        g_variant_is_of_type(boxed, G_VARIANT_TYPE_OBJECT_PATH)) {
        out = g_variant_get_string(boxed, nullptr);
    }
    g_variant_unref(boxed);
    g_variant_unref(reply);
    return out;
}

std::vector<DbusMenuItem> SniClient::menu_at(const std::string& bus_name, const std::string& menu_path) {
    std::vector<DbusMenuItem> out;
    const gchar* none[] = {nullptr};
    GVariant* reply = call(bus_name, menu_path, "com.canonical.dbusmenu", "GetLayout",
                           g_variant_new("(ii^as)", 0, -1, none));
    if (reply == nullptr) {
        return out;
    }
    guint32 revision = 0;
    GVariant* root = nullptr;
    g_variant_get(reply, "(u@(ia{sv}av))", &revision, &root);
    GVariant* children = g_variant_get_child_value(root, 2);
    for (gsize i = 0; i < g_variant_n_children(children); ++i) {
        GVariant* boxed = g_variant_get_child_value(children, i);
        GVariant* entry = g_variant_get_variant(boxed);
        out.push_back(read_item(entry));
        g_variant_unref(entry);
        g_variant_unref(boxed);
    }
    g_variant_unref(children);
    g_variant_unref(root);
    g_variant_unref(reply);
    return out;
}

std::vector<DbusMenuItem> SniClient::menu(const std::string& item) {
    auto [bus_name, path] = split_item(item);
    auto menu_path = property(item, "Menu");
    return menu_path ? menu_at(bus_name, *menu_path) : std::vector<DbusMenuItem>{};
}

bool SniClient::click_at(const std::string& bus_name, const std::string& menu_path, int id) {
    GVariant* reply = call(bus_name, menu_path, "com.canonical.dbusmenu", "Event",
                           g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0U));
    if (reply == nullptr) {
        return false;
    }
    g_variant_unref(reply);
    return true;
}

bool SniClient::click(const std::string& item, int id) {
    auto [bus_name, path] = split_item(item);
    auto menu_path = property(item, "Menu");
    return menu_path && click_at(bus_name, *menu_path, id);
}

std::vector<std::string> SniClient::names_of_pid(unsigned pid) {
    std::vector<std::string> found;
    GVariant* reply =
        call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames", nullptr);
    if (reply == nullptr) {
        return found;
    }
    GVariantIter* names = nullptr;
    g_variant_get(reply, "(as)", &names);
    const gchar* name = nullptr;
    while (g_variant_iter_next(names, "&s", &name)) {
        if (name[0] != ':') {
            continue;
        }
        GVariant* owner = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "GetConnectionUnixProcessID", g_variant_new("(s)", name));
        if (owner != nullptr) {
            guint32 owner_pid = 0;
            g_variant_get(owner, "(u)", &owner_pid);
            if (owner_pid == pid) {
                found.emplace_back(name);
            }
            g_variant_unref(owner);
        }
    }
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return found;
}

std::vector<std::string> SniClient::items_of_pid(unsigned pid) {
    std::vector<std::string> found;
    for (const auto& name : names_of_pid(pid)) {
        for (const auto& registered : items()) {
            if (registered.starts_with(name + "/")) {
                found.push_back(registered);
            }
        }
    }
    return found;
}

std::string SniClient::bus_name_of(const std::string& item) {
    return split_item(item).first;
}

} // namespace brumeta::x11_test
