// The pomodoro's real ticker with the real notification seam, seen by a fake notification
// service on a private session bus; the tray is the in-memory one.
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "argument_corpus.hpp"
#include "db/connection.hpp"
#include "db/data_dir.hpp"
#include "platform/fake/controls.hpp"
#include "platform/notify.hpp"
#include "platform/tray.hpp"
#include "pomodoro/store.hpp"
#include "pomodoro/timer.hpp"
#include "support/temp_dir.hpp"
#include "tray/menu.hpp"

namespace brumeta {
namespace {

using namespace std::chrono_literals;

// A dbus-daemon of our own, its address exported as the session bus for this process.
class PrivateBus {
  public:
    PrivateBus() {
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile",
                     "--print-address=1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') {
            line += c;
        }
        ::close(out[0]);
        address_ = line;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~PrivateBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    [[nodiscard]] const std::string& address() const { return address_; }

  private:
    pid_t pid_ = -1;
    std::string address_;
};

// Owns org.freedesktop.Notifications on the bus and records every Notify call.
class FakeNotificationService {
  public:
    explicit FakeNotificationService(const std::string& address) {
        thread_ = std::thread([this, address] { run(address); });
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 10s, [this] { return owned_; });
    }
    ~FakeNotificationService() {
        if (loop_ != nullptr) {
            g_main_loop_quit(loop_);
        }
        thread_.join();
    }
    FakeNotificationService(const FakeNotificationService&) = delete;
    FakeNotificationService& operator=(const FakeNotificationService&) = delete;

    // "app|summary|body" of each notification, waiting up to `timeout` for `count` of them.
    std::vector<std::string> wait_for(std::size_t count, std::chrono::seconds timeout) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [&] { return seen_.size() >= count; });
        return seen_;
    }

  private:
    static constexpr const char* xml = R"(<node><interface name="org.freedesktop.Notifications">
      <method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/>
        <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
        <arg type="as" direction="in"/><arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
        <arg type="u" direction="out"/></method></interface></node>)";

    static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                        GVariant* params, GDBusMethodInvocation* invocation, gpointer self) {
        auto* service = static_cast<FakeNotificationService*>(self);
        if (std::string(method) == "Notify") {
            const gchar* app = nullptr;
            const gchar* summary = nullptr;
            const gchar* body = nullptr;
            g_variant_get_child(params, 0, "&s", &app);
            g_variant_get_child(params, 3, "&s", &summary);
            g_variant_get_child(params, 4, "&s", &body);
            {
                std::scoped_lock lock(service->mutex_);
                service->seen_.push_back(std::string(app) + "|" + summary + "|" + body);
            }
            service->changed_.notify_all();
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1U));
    }

    void run(const std::string& address) {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        loop_ = g_main_loop_new(context, FALSE);
        GDBusConnection* conn = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
        static const GDBusInterfaceVTable vtable{on_call, nullptr, nullptr, {}};
        g_dbus_connection_register_object(conn, "/org/freedesktop/Notifications", info->interfaces[0],
                                          &vtable, this, nullptr, nullptr);
        GVariant* reply = g_dbus_connection_call_sync(
            conn, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 4U), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
            nullptr, nullptr);
        if (reply != nullptr) {
            g_variant_unref(reply);
        }
        {
            std::scoped_lock lock(mutex_);
            owned_ = true;
        }
        changed_.notify_all();
        g_main_loop_run(loop_);
        g_object_unref(conn);
        g_dbus_node_info_unref(info);
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool owned_ = false;
    std::vector<std::string> seen_;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
};

class PomodoroNotifyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(db::create_data_dir(tmp_.path() / "db"));
        ASSERT_TRUE(db::open_and_install(tmp_.path() / "db" / db::database_file_name));
        ASSERT_TRUE(platform::tray::create(tray::icon_id, {}, [](const std::string&) {}));
    }
    void TearDown() override {
        pomodoro::reset_for_tests();
        db::close_for_tests();
    }
    static std::optional<std::string> title() { return platform::fake::tray::icon(tray::icon_id)->title; }

    test::TempDir tmp_;
};

TEST_F(PomodoroNotifyTest, OneSecondSessionThroughTheRealTickerAndTheBus) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address().empty());
    FakeNotificationService service(bus.address());

    // A long session shows its countdown at the first tick; stopping clears it.
    ASSERT_TRUE(pomodoro::start("focus"));
    for (int i = 0; i < 300 && !title(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    // The first tick comes a second or a little more after the start.
    EXPECT_TRUE(title() == "🍅 24:59" || title() == "🍅 24:58") << title().value_or("<none>");
    pomodoro::stop();
    EXPECT_EQ(title(), std::nullopt);

    ASSERT_TRUE(pomodoro::store::save_settings(0, 0));
    ASSERT_TRUE(pomodoro::start("focus"));
    const auto seen = service.wait_for(1, 10s);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "brumeta|brumeta|Sessione di focus completata. Tempo di una pausa.");
    EXPECT_EQ(pomodoro::store::stats().today, 1);
    // The title is cleared right after the notification call returned.
    for (int i = 0; i < 100 && title(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(title(), std::nullopt);
}

TEST_F(PomodoroNotifyTest, WithoutAServiceNothingIsShownOrLoggedAndTheSessionCounts) {
    PrivateBus bus; // a bus with nobody owning the notification name
    ASSERT_FALSE(bus.address().empty());
    ASSERT_TRUE(pomodoro::store::save_settings(0, 0));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(pomodoro::start("break"));
    for (int i = 0; i < 500 && pomodoro::status().kind; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    pomodoro::reset_for_tests(); // joins the ticker: the completed tick has finished
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(pomodoro::store::stats().today, 0);
    EXPECT_EQ(db::with_conn([](sqlite3* conn) {
                  sqlite3_stmt* stmt = nullptr;
                  sqlite3_prepare_v2(conn, "SELECT COUNT(*) FROM pomodoro_sessions WHERE kind='break'", -1,
                                     &stmt, nullptr);
                  sqlite3_step(stmt);
                  const auto n = sqlite3_column_int64(stmt, 0);
                  sqlite3_finalize(stmt);
                  return n;
              }),
              1);
}

} // namespace
} // namespace brumeta

namespace brumeta {
namespace {

// The notification seam sends title and body as message arguments: no text is parsed on the way.
TEST(NotifySeam, TitlesAndBodiesArriveAsTheyWereGiven) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address().empty());
    FakeNotificationService service(bus.address());
    const auto& texts = test::argument_corpus();
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& body = texts[texts.size() - 1 - i];
        platform::notify::show(texts[i], body);
        expected.push_back("brumeta|" + texts[i] + "|" + body);
    }
    EXPECT_EQ(service.wait_for(expected.size(), 10s), expected);
}

} // namespace
} // namespace brumeta
