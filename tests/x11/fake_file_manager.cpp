// A file manager for tests: owns org.freedesktop.FileManager1 and appends the URIs of every
// ShowItems call, one per line, to the file named by its first argument.
#include <cstdio>

#include <gio/gio.h>

namespace {

constexpr const char* introspection = R"xml(
<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowItems">
      <arg name="uris" type="as" direction="in"/><arg name="startup_id" type="s" direction="in"/>
    </method>
    <method name="ShowFolders">
      <arg name="uris" type="as" direction="in"/><arg name="startup_id" type="s" direction="in"/>
    </method>
  </interface>
</node>)xml";

struct Manager {
    GDBusNodeInfo* info;
    const char* log;
};

void on_call(GDBusConnection* /*connection*/, const gchar* /*sender*/, const gchar* /*path*/,
             const gchar* /*interface*/, const gchar* method, GVariant* parameters,
             GDBusMethodInvocation* invocation, gpointer data) {
    const auto* manager = static_cast<Manager*>(data);
    GVariantIter* uris = nullptr;
    const gchar* startup = nullptr;
    g_variant_get(parameters, "(as&s)", &uris, &startup);
    if (FILE* out = std::fopen(manager->log, "a")) {
        const gchar* uri = nullptr;
        while (g_variant_iter_next(uris, "&s", &uri)) {
            std::fprintf(out, "%s %s\n", method, uri);
        }
        std::fclose(out);
    }
    g_variant_iter_free(uris);
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

void on_bus(GDBusConnection* connection, const gchar* /*name*/, gpointer data) {
    static const GDBusInterfaceVTable vtable{on_call, nullptr, nullptr, {}};
    auto* manager = static_cast<Manager*>(data);
    g_dbus_connection_register_object(connection, "/org/freedesktop/FileManager1",
                                      manager->info->interfaces[0], &vtable, manager, nullptr, nullptr);
}

void on_name(GDBusConnection* /*connection*/, const gchar* /*name*/, gpointer /*data*/) {
    std::printf("ready\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    Manager manager{g_dbus_node_info_new_for_xml(introspection, nullptr), argv[1]};
    g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE, on_bus,
                   on_name, nullptr, &manager, nullptr);
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
    return 1;
}
