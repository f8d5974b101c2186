// The reply object lives on a bus connection of our own whose messages are dispatched by a
// thread of its own, so a script's reply arrives while the calling thread (the main thread
// included) waits for it. Only KWin may reply: the sender must own org.kde.KWin, and the reply
// must carry the token of the script that is waiting.
#include "platform/linux/compositors/kwin_scripting.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <gio/gio.h>

#include "platform/linux/glib/bus.hpp"

namespace brumeta::platform::linux_desktop::kwin_scripting {
namespace {

namespace fs = std::filesystem;

constexpr const char* kwin_name = "org.kde.KWin";
constexpr const char* reply_path = "/com/mirapo/brumeta/KWinScript";
constexpr const char* reply_interface = "com.mirapo.brumeta.KWinScript";
constexpr const char* reply_xml = "<node><interface name='com.mirapo.brumeta.KWinScript'>"
                                  "<method name='Reply'><arg type='s' name='token' direction='in'/>"
                                  "<arg type='s' name='json' direction='in'/></method>"
                                  "</interface></node>";
constexpr auto reply_timeout = std::chrono::seconds(5);
constexpr int call_timeout_ms = 5000;

// What the script sees before its body: the two APIs behind one set of names.
constexpr const char* prelude = R"js(
function windows() {
    return typeof workspace.windowList === "function" ? workspace.windowList() : workspace.clientList();
}
function activeWindow() {
    return workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient;
}
function activate(w) {
    if (workspace.activeWindow !== undefined) {
        workspace.activeWindow = w;
    } else {
        workspace.activeClient = w;
    }
}
function idOf(w) {
    return String(w.internalId);
}
)js";

struct Channel {
    std::mutex run_mutex; // one script at a time
    std::mutex mutex;
    std::condition_variable arrived;
    GDBusConnection* bus = nullptr;
    std::string unique_name;
    fs::path folder;
    std::string waiting_token;
    std::optional<std::string> reply;
};

Channel& channel() {
    // Never destroyed: a reply may still arrive while the process exits.
    static auto& c = *new Channel;
    return c;
}

void on_reply(GDBusConnection* bus, const gchar* sender, const gchar* /*path*/, const gchar* /*interface*/,
              const gchar* /*method*/, GVariant* parameters, GDBusMethodInvocation* invocation,
              gpointer /*data*/) {
    const auto owner = glib::name_owner(bus, kwin_name);
    if (sender == nullptr || !owner || *owner != sender) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.AccessDenied",
                                                   "solo KWin può rispondere");
        return;
    }
    // The introspection data makes GLib refuse any other signature before this runs.
    const gchar* token = nullptr;
    const gchar* json = nullptr;
    g_variant_get(parameters, "(&s&s)", &token, &json);
    {
        auto& c = channel();
        std::scoped_lock lock(c.mutex);
        if (!c.waiting_token.empty() && c.waiting_token == token) {
            c.reply = json;
            c.waiting_token.clear();
            c.arrived.notify_all();
        }
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

// The connection, the reply object and its dispatching thread, made at the first script.
bool open_channel(Channel& c) {
    if (c.bus != nullptr) {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string pattern =
        (runtime != nullptr && *runtime != '\0' ? std::string(runtime) : std::string("/tmp")) +
        "/brumeta-kwin-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) { // 0700: the scripts are ours only
        return false;
    }
    GDBusConnection* bus = glib::session_bus();
    if (bus == nullptr) {
        std::error_code ignored;
        fs::remove(pattern, ignored);
        return false;
    }
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    // Parsed once and kept: the object stays registered for the life of the process.
    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(reply_xml, nullptr);
    static const GDBusInterfaceVTable vtable{on_reply, nullptr, nullptr, {}};
    const guint registered = g_dbus_connection_register_object(bus, reply_path, node->interfaces[0], &vtable,
                                                               nullptr, nullptr, nullptr);
    g_main_context_pop_thread_default(context);
    if (registered == 0) {
        g_main_context_unref(context);
        std::error_code ignored;
        fs::remove(pattern, ignored);
        return false;
    }
    std::thread([context] {
        g_main_context_push_thread_default(context);
        while (true) {
            g_main_context_iteration(context, TRUE);
        }
    }).detach();
    c.bus = bus;
    c.unique_name = g_dbus_connection_get_unique_name(bus);
    c.folder = pattern;
    // The scripts are written and removed one by one; the folder goes when the process ends.
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(channel().folder, ignored);
    });
    return true;
}

std::expected<glib::Variant, std::string> call_kwin(GDBusConnection* bus, const std::string& path,
                                                    const char* interface, const char* method, GVariant* args,
                                                    const char* reply_type) {
    return glib::call(bus, {kwin_name, path.c_str(), interface}, method, args, reply_type, call_timeout_ms,
                      G_DBUS_CALL_FLAGS_NO_AUTO_START);
}

} // namespace

bool offered() {
    static const bool found = [] {
        const auto xml = call_kwin(glib::session_bus(), "/Scripting", "org.freedesktop.DBus.Introspectable",
                                   "Introspect", nullptr, "(s)");
        return xml && std::string(g_variant_get_string(xml->child(0).get(), nullptr))
                              .find("org.kde.kwin.Scripting") != std::string::npos;
    }();
    return found;
}

std::optional<nlohmann::json> run(const std::string& body) {
    auto& c = channel();
    std::scoped_lock running(c.run_mutex);
    if (!open_channel(c)) {
        return std::nullopt;
    }
    const std::string token = glib::random_token();
    const std::string name = "brumeta-" + token;
    const fs::path file = c.folder / (name + ".js");
    {
        const nlohmann::json quoted_name = c.unique_name;
        const nlohmann::json quoted_token = token;
        std::ofstream out(file);
        out << "(function () {\n"
            << prelude << "function reply(value) {\n    callDBus(" << quoted_name.dump() << ", \""
            << reply_path << "\", \"" << reply_interface << "\", \"Reply\", " << quoted_token.dump()
            << ", JSON.stringify(value === undefined ? null : value));\n}\n"
            << body << "\n})();\n";
        if (!out) {
            return std::nullopt;
        }
    }
    {
        std::scoped_lock lock(c.mutex);
        c.waiting_token = token;
        c.reply.reset();
    }
    std::optional<std::string> reply;
    const auto loaded = call_kwin(c.bus, "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                                  g_variant_new("(ss)", file.c_str(), name.c_str()), "(i)");
    const gint32 id = loaded ? g_variant_get_int32(loaded->child(0).get()) : -1;
    if (id >= 0) {
        // Started through Scripting.start, which runs every loaded script not yet running. KWin
        // numbers a script by the count of scripts loaded, so once a script loaded before it is
        // unloaded (another program's, or one of KWin's own) two share a number: the object at
        // that number's path (5.27: /N, Plasma 6: /Scripting/ScriptN) is then the older one, and
        // running it leaves ours unstarted and its reply never sent.
        auto ran = call_kwin(c.bus, "/Scripting", "org.kde.kwin.Scripting", "start", nullptr, nullptr);
        if (!ran) {
            ran = call_kwin(c.bus, "/Scripting/Script" + std::to_string(id), "org.kde.kwin.Script", "run",
                            nullptr, nullptr);
        }
        if (!ran) {
            ran = call_kwin(c.bus, "/" + std::to_string(id), "org.kde.kwin.Script", "run", nullptr, nullptr);
        }
        if (ran) {
            std::unique_lock lock(c.mutex);
            c.arrived.wait_for(lock, reply_timeout, [&] { return c.reply.has_value(); });
            reply = c.reply;
        }
    }
    {
        std::scoped_lock lock(c.mutex);
        c.waiting_token.clear();
    }
    // A script KWin failed to unload has already answered; it is gone at KWin's next start.
    (void)call_kwin(c.bus, "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                    g_variant_new("(s)", name.c_str()), nullptr);
    std::error_code ignored;
    fs::remove(file, ignored);
    if (!reply) {
        return std::nullopt;
    }
    auto parsed = nlohmann::json::parse(*reply, nullptr, false);
    return parsed.is_discarded() ? std::nullopt : std::optional<nlohmann::json>(std::move(parsed));
}

} // namespace brumeta::platform::linux_desktop::kwin_scripting
