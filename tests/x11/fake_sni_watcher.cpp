// A StatusNotifierWatcher for tests: owns org.kde.StatusNotifierWatcher on the session bus and
// lists every item that registers, as "<bus name><object path>". It stands in for a desktop
// panel, so tests can find the tray icon and read it over D-Bus like a panel would.
#include <cstdio>
#include <string>
#include <vector>

#include <gio/gio.h>

namespace {

constexpr const char* introspection = R"xml(
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>)xml";

std::vector<std::string> items;

struct Watcher {
    GDBusNodeInfo* info;
    GMainLoop* loop;
};

void on_call(GDBusConnection* connection, const gchar* sender, const gchar* path, const gchar* interface,
             const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
             gpointer /*data*/) {
    if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
        const gchar* service = nullptr;
        g_variant_get(parameters, "(&s)", &service);
        // Items pass either their object path (then the sender is the service) or a bus name.
        std::string item =
            service[0] == '/' ? std::string(sender) + service : std::string(service) + "/StatusNotifierItem";
        items.push_back(item);
        g_dbus_connection_emit_signal(connection, nullptr, path, interface, "StatusNotifierItemRegistered",
                                      g_variant_new("(s)", item.c_str()), nullptr);
        std::printf("registered %s\n", item.c_str());
        std::fflush(stdout);
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* on_get(GDBusConnection* /*connection*/, const gchar* /*sender*/, const gchar* /*path*/,
                 const gchar* /*interface*/, const gchar* property, GError** /*error*/, gpointer /*data*/) {
    if (g_strcmp0(property, "RegisteredStatusNotifierItems") == 0) {
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
        for (const auto& item : items) {
            g_variant_builder_add(&list, "s", item.c_str());
        }
        return g_variant_builder_end(&list);
    }
    if (g_strcmp0(property, "IsStatusNotifierHostRegistered") == 0) {
        return g_variant_new_boolean(TRUE);
    }
    return g_variant_new_int32(0);
}

void on_bus(GDBusConnection* connection, const gchar* /*name*/, gpointer data) {
    static const GDBusInterfaceVTable vtable{on_call, on_get, nullptr, {}};
    auto* watcher = static_cast<Watcher*>(data);
    g_dbus_connection_register_object(connection, "/StatusNotifierWatcher", watcher->info->interfaces[0],
                                      &vtable, nullptr, nullptr, nullptr);
}

void on_name(GDBusConnection* /*connection*/, const gchar* /*name*/, gpointer /*data*/) {
    std::printf("ready\n");
    std::fflush(stdout);
}

void on_lost(GDBusConnection* /*connection*/, const gchar* /*name*/, gpointer data) {
    g_main_loop_quit(static_cast<Watcher*>(data)->loop);
}

} // namespace

int main() {
    Watcher watcher{g_dbus_node_info_new_for_xml(introspection, nullptr), g_main_loop_new(nullptr, FALSE)};
    g_bus_own_name(G_BUS_TYPE_SESSION, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE, on_bus,
                   on_name, on_lost, &watcher, nullptr);
    g_main_loop_run(watcher.loop);
    return 1;
}
