// The session-bus toolkit against a private bus daemon: replies and properties of another type
// are errors, signals arrive only from the named sender with the named parameters, and tokens
// are not guessable; a portal request takes its answer only from the portal.
#include <algorithm>
#include <chrono>
#include <future>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/glib/bus.hpp"
#include "platform/linux/portals/portal_request.hpp"

namespace brumeta::platform::linux_desktop::glib {
namespace {

using namespace std::chrono_literals;

constexpr const char* path = "/test/Peer";
constexpr const char* interface_name = "test.Peer";
constexpr const char* peer_xml = "<node><interface name='test.Peer'>"
                                 "<method name='Name'><arg type='s' direction='out'/></method>"
                                 "<property name='Count' type='u' access='read'/>"
                                 "</interface></node>";

class Bus : public ::testing::Environment {
  public:
    void SetUp() override {
        daemon_ = g_test_dbus_new(G_TEST_DBUS_NONE);
        g_test_dbus_up(daemon_); // sets DBUS_SESSION_BUS_ADDRESS
    }
    void TearDown() override {
        g_test_dbus_down(daemon_);
        g_object_unref(daemon_);
    }

  private:
    GTestDBus* daemon_ = nullptr;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new Bus);

void pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        g_main_context_iteration(nullptr, FALSE);
    }
}

// Runs a blocking call on another thread while this one answers for the peers.
template <typename F>
auto answered(F call_it) {
    auto result = std::async(std::launch::async, call_it);
    pump_until([&] { return result.wait_for(0s) == std::future_status::ready; }, 10s);
    return result.get();
}

// Another process of the session: a connection of its own answering on test.Peer.
struct Peer {
    Object<GDBusConnection> bus = open_session_bus();
    guint object = 0;

    Peer() {
        static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(peer_xml, nullptr);
        static const GDBusInterfaceVTable vtable{
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
               GDBusMethodInvocation* invocation,
               gpointer) { g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", "peer")); },
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
               gpointer) -> GVariant* { return g_variant_new_uint32(7); },
            nullptr,
            {}};
        object = g_dbus_connection_register_object(bus.get(), path, node->interfaces[0], &vtable, nullptr,
                                                   nullptr, nullptr);
    }
    ~Peer() { g_dbus_connection_unregister_object(bus.get(), object); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    [[nodiscard]] std::string name() const { return g_dbus_connection_get_unique_name(bus.get()); }
    void emit(const char* member, GVariant* parameters) const {
        emit_at(path, interface_name, member, parameters);
    }
    void emit_at(const std::string& at, const char* interface, const char* member,
                 GVariant* parameters) const {
        g_dbus_connection_emit_signal(bus.get(), nullptr, at.c_str(), interface, member, parameters, nullptr);
        g_dbus_connection_flush_sync(bus.get(), nullptr, nullptr);
    }
};

TEST(GlibBus, RepliesAndPropertiesAreTakenOnlyWithTheExpectedType) {
    ASSERT_NE(session_bus(), nullptr);
    const Peer peer;
    const std::string peer_name = peer.name();
    const Target target{peer_name.c_str(), path, interface_name};

    const auto name = answered([&] { return call(session_bus(), target, "Name", nullptr, "(s)"); });
    ASSERT_TRUE(name.has_value()) << name.error();
    EXPECT_STREQ(g_variant_get_string(name->child(0).get(), nullptr), "peer");
    EXPECT_FALSE(answered([&] { return call(session_bus(), target, "Name", nullptr, "(u)"); }).has_value());

    const auto count = answered([&] { return property(session_bus(), target, "Count", "u"); });
    ASSERT_TRUE(count.has_value()) << count.error();
    EXPECT_EQ(g_variant_get_uint32(count->get()), 7U);
    const auto wrong = answered([&] { return property(session_bus(), target, "Count", "s"); });
    ASSERT_FALSE(wrong.has_value());
    EXPECT_NE(wrong.error().find("Count"), std::string::npos) << wrong.error();

    EXPECT_FALSE(
        call(session_bus(), {"test.Nobody", path, interface_name}, "Name", nullptr, "(s)").has_value());
    EXPECT_EQ(name_owner(session_bus(), "test.Nobody"), std::nullopt);
    EXPECT_EQ(name_owner(session_bus(), peer_name.c_str()), peer_name);
}

TEST(GlibBus, ASignalArrivesOnlyFromItsSenderWithItsParameters) {
    const Peer portal;
    const Peer forger;
    std::vector<std::string> heard;
    const Subscription subscription(
        session_bus(), {portal.name(), interface_name, "Said", path, "(s)"}, [&](GVariant* parameters) {
            heard.emplace_back(
                g_variant_get_string(Variant(g_variant_get_child_value(parameters, 0)).get(), nullptr));
        });
    ASSERT_TRUE(subscription);
    forger.emit("Said", g_variant_new("(s)", "forged"));
    portal.emit("Said", g_variant_new("(u)", 1U));
    portal.emit("Said", g_variant_new("(ss)", "a", "b"));
    portal.emit("Said", nullptr);
    portal.emit("Said", g_variant_new("(s)", "real"));
    pump_until([&] { return !heard.empty(); });
    pump_until([] { return false; }, 200ms); // anything else that was coming
    EXPECT_EQ(heard, std::vector<std::string>{"real"});

    const Subscription anyone(session_bus(), {"", interface_name, "Said", path, "(s)"}, [](GVariant*) {});
    EXPECT_FALSE(anyone) << "a subscription without a sender would take signals from anyone";
}

TEST(GlibBus, RandomTokensAreLongHexAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const auto token = random_token();
        EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{32}"))) << token;
        seen.insert(token);
    }
    EXPECT_EQ(seen.size(), 64U);
}

// A desktop portal that answers Ask(options) with the request path its handle_token names and
// gives the answer later, as a Response signal on that path.
struct FakePortal : Peer {
    std::string request;

    FakePortal() {
        static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
            "<node><interface name='test.Portal'><method name='Ask'><arg type='a{sv}' direction='in'/>"
            "<arg type='o' direction='out'/></method></interface></node>",
            nullptr);
        static const GDBusInterfaceVTable vtable{
            [](GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*,
               GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
                const gchar* token = "";
                const Variant options(g_variant_get_child_value(parameters, 0));
                g_variant_lookup(options.get(), "handle_token", "&s", &token);
                std::string element = sender + 1;
                std::replace(element.begin(), element.end(), '.', '_');
                auto& portal = *static_cast<FakePortal*>(self);
                portal.request = std::string(portal_object_path) + "/request/" + element + "/" + token;
                g_dbus_method_invocation_return_value(invocation,
                                                      g_variant_new("(o)", portal.request.c_str()));
            },
            nullptr,
            nullptr,
            {}};
        portal_object = g_dbus_connection_register_object(bus.get(), portal_object_path, node->interfaces[0],
                                                          &vtable, this, nullptr, nullptr);
        const Variant owned(g_dbus_connection_call_sync(
            bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", portal_bus_name, 0U), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
            nullptr, nullptr));
    }
    ~FakePortal() { g_dbus_connection_unregister_object(bus.get(), portal_object); }
    FakePortal(const FakePortal&) = delete;
    FakePortal& operator=(const FakePortal&) = delete;

    void respond(const Peer& from, GVariant* parameters) const {
        from.emit_at(request, "org.freedesktop.portal.Request", "Response", parameters);
    }

    guint portal_object = 0;
};

GVariant* answer(guint32 code, const char* text) {
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&results, "{sv}", "answer", g_variant_new_string(text));
    return g_variant_new("(ua{sv})", code, &results);
}

TEST(PortalRequest, TheAnswerComesFromThePortalAloneOnAnUnguessablePath) {
    const FakePortal portal;
    const Peer forger;
    std::optional<std::string> got;
    call_portal(
        session_bus(), "test.Portal", "Ask",
        [](const std::string& token) {
            GVariantBuilder options;
            g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
            g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
            return g_variant_new("(a{sv})", &options);
        },
        [&](std::expected<GVariant*, std::string> results) {
            const gchar* text = "";
            got = results ? (g_variant_lookup(*results, "answer", "&s", &text) != FALSE ? text : "<none>")
                          : "refused: " + results.error();
        });
    pump_until([&] { return !portal.request.empty(); });
    EXPECT_TRUE(std::regex_search(portal.request, std::regex("/brumeta_[0-9a-f]{32}$"))) << portal.request;

    portal.respond(forger, answer(1, "forged refusal"));
    portal.respond(forger, answer(0, "forged"));
    portal.respond(portal, g_variant_new("(s)", "malformed"));
    pump_until([] { return false; }, 300ms);
    EXPECT_EQ(got, std::nullopt) << "a Response that is not the portal's was taken";

    portal.respond(portal, answer(0, "real"));
    pump_until([&] { return got.has_value(); });
    EXPECT_EQ(got, "real");
}

} // namespace
} // namespace brumeta::platform::linux_desktop::glib
