// The clipboard and keyboard seams on a real X server, with xclip as the other application
// and xdotool as the user; the GTK loop runs on the main thread as in the app, the suite on
// a thread of its own. The last test runs the expander end to end into a text field.
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "clipboard/history_store.hpp"
#include "clipboard/poller.hpp"
#include "db/connection.hpp"
#include "paste/paste.hpp"
#include "platform/keyboard.hpp"
#include "platform/linux/glib/main_thread.hpp"
#include "platform/pasteboard.hpp"
#include "snippets/expansion.hpp"
#include "snippets/store.hpp"
#include "x11_test_support.hpp"

namespace brumeta::platform {
namespace {

using namespace std::chrono_literals;
using x11_test::eventually;
using x11_test::output_of;
using x11_test::run;

constexpr std::size_t limit = clipboard::history::max_entry_bytes;

std::filesystem::path scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("brumeta-clip-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// xclip takes the clipboard with this content and target, as another application copying.
void xclip_copy(const std::string& bytes, const std::string& target) {
    const auto file = scratch() / "in.bin";
    std::ofstream(file, std::ios::binary) << bytes;
    const auto before = pasteboard::change_count();
    ASSERT_EQ(run({"xclip", "-selection", "clipboard", "-t", target, "-i", file.string()}), 0);
    ASSERT_TRUE(eventually([&] { return pasteboard::change_count() > before; })) << "owner change not seen";
}

std::string xclip_paste(const std::string& target) {
    return output_of({"xclip", "-selection", "clipboard", "-t", target, "-o"});
}

std::string binary_png(std::size_t size) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::mt19937 rng(7);
    while (png.size() < size) {
        png.push_back(static_cast<char>(rng() & 0xFFU));
    }
    return png;
}

TEST(Clipboard, TextCopiedByAnotherApplicationIsReadWithItsTypes) {
    xclip_copy("ciao è", "UTF8_STRING");
    auto types = pasteboard::types();
    EXPECT_NE(std::ranges::find(types, "UTF8_STRING"), types.end());
    EXPECT_EQ(pasteboard::read_text(limit), "ciao è");
    EXPECT_EQ(pasteboard::read_png(limit), std::nullopt);
}

TEST(Clipboard, PngCopiedByAnotherApplicationArrivesByteForByte) {
    const auto png = binary_png(600 * 1024); // beyond one request: INCR
    xclip_copy(png, "image/png");
    EXPECT_EQ(pasteboard::read_png(limit), png);
    EXPECT_EQ(pasteboard::read_text(limit), std::nullopt);
}

TEST(Clipboard, PasswordHintIsListedAmongTheTypes) {
    xclip_copy("secret", "x-kde-passwordManagerHint");
    auto types = pasteboard::types();
    EXPECT_NE(std::ranges::find(types, "x-kde-passwordManagerHint"), types.end());
}

TEST(Clipboard, WrittenTextAndPngAreServedToOtherApplications) {
    pasteboard::write_text("scritto da brumeta");
    EXPECT_EQ(xclip_paste("UTF8_STRING"), "scritto da brumeta");
    const auto png = binary_png(4096);
    pasteboard::write_png(png);
    EXPECT_EQ(xclip_paste("image/png"), png);
}

TEST(Clipboard, FiveMegabytesGoBothWaysThroughIncr) {
    std::string big(5 * 1024 * 1024, 'x');
    big.back() = 'y';
    pasteboard::write_text(big);
    EXPECT_EQ(xclip_paste("UTF8_STRING"), big);
    big.front() = 'z';
    xclip_copy(big, "UTF8_STRING");
    EXPECT_EQ(pasteboard::read_text(limit), big);
}

// An owner with a gigabyte to give (made up as it goes): reading stops at the limit, the owner
// is told so by the transfer's end, and the next copy reads as usual.
TEST(Clipboard, AHugeCopyIsReadNoFurtherThanTheLimit) {
    const auto before = pasteboard::change_count();
    x11_test::Child owner({BRUMETA_HUGE_OWNER, std::to_string(1ULL << 30)}, "ready");
    ASSERT_TRUE(owner.ready());
    ASSERT_TRUE(eventually([&] { return pasteboard::change_count() > before; }));
    EXPECT_EQ(pasteboard::types(), (std::vector<std::string>{"TARGETS", "UTF8_STRING"}));
    const auto read = pasteboard::read_text(limit);
    EXPECT_FALSE(read.has_value()) << "read whole or given up instead of refused";
    const auto sent = owner.line_starting("sent ", 10s);
    ASSERT_TRUE(sent) << "the transfer was left hanging";
    EXPECT_LE(std::stoull(sent->substr(5)), limit + (256U << 10));
    const auto small = pasteboard::read_text(1 << 20);
    EXPECT_FALSE(small.has_value());
    xclip_copy("dopo", "UTF8_STRING");
    EXPECT_EQ(pasteboard::read_text(limit), "dopo");
    EXPECT_FALSE(pasteboard::read_text(3).has_value()) << "the limit counts bytes: 4 > 3";
}

TEST(Clipboard, AnOwnerThatNeverAnswersCostsOneWaitAndNothingElse) {
    const auto before = pasteboard::change_count();
    x11_test::Child owner({BRUMETA_SILENT_OWNER}, "ready");
    ASSERT_TRUE(owner.ready());
    ASSERT_TRUE(eventually([&] { return pasteboard::change_count() > before; }));
    EXPECT_EQ(pasteboard::types(), std::vector<std::string>{}) << "given up after the timeout";
    xclip_copy("di nuovo", "UTF8_STRING");
    EXPECT_EQ(pasteboard::read_text(limit), "di nuovo") << "the clipboard still works afterwards";
}

// Collects what the stream reports, on a thread of its own.
class KeyStream {
  public:
    KeyStream() {
        thread_ = std::thread([this] {
            opened_ = keyboard::run_key_stream([this](keyboard::Typed t) {
                std::scoped_lock lock(mutex_);
                typed_.push_back(t);
            });
        });
    }
    ~KeyStream() {
        keyboard::stop_key_stream();
        thread_.join();
    }
    std::vector<keyboard::Typed> typed() {
        std::scoped_lock lock(mutex_);
        return typed_;
    }
    // The context is enabled on the stream's thread some time after it starts: press a key
    // until one arrives, then forget what arrived.
    bool wait_live() {
        const bool live = eventually([this] {
            x11_test::press_keys("Escape");
            return !typed().empty();
        });
        std::scoped_lock lock(mutex_);
        typed_.clear();
        return live;
    }

  private:
    std::mutex mutex_;
    std::vector<keyboard::Typed> typed_;
    std::thread thread_;
    bool opened_ = false;
};

TEST(Keyboard, StreamReportsTheCharactersOfTheLayoutAndHearsOurOwnKeys) {
    using keyboard::Typed;
    KeyStream stream;
    ASSERT_TRUE(stream.wait_live());
    x11_test::press_keys("a");
    ASSERT_TRUE(eventually([&] { return stream.typed().size() == 1; }));
    x11_test::press_keys("shift+semicolon");
    x11_test::press_keys("Return");
    keyboard::post_key(paste::key_v, {.command = true, .shift = false});
    keyboard::post_key(paste::key_delete, {.command = false, .shift = false});
    ASSERT_TRUE(eventually([&] { return stream.typed().size() == 5; }));
    EXPECT_EQ(stream.typed(), (std::vector<Typed>{Typed::of(U'a'), Typed::of(U':'), Typed::reset(),
                                                  Typed::reset(), Typed::erase()}));

    // The person's keymap changes while the stream runs: the comma key of an Italian keyboard
    // gives ';' with Shift, and 'è' sits right of P.
    ASSERT_EQ(
        x11_test::run({"xmodmap", "-e", "keycode 59 = comma semicolon", "-e", "keycode 34 = egrave eacute"}),
        0);
    x11_test::press_keys("shift+comma");
    x11_test::press_keys("egrave");
    ASSERT_TRUE(eventually([&] { return stream.typed().size() == 7; }));
    EXPECT_EQ(stream.typed()[5], Typed::of(U';'));
    EXPECT_EQ(stream.typed()[6], Typed::of(U'è'));
    ASSERT_EQ(x11_test::run(
                  {"xmodmap", "-e", "keycode 59 = comma less", "-e", "keycode 34 = bracketleft braceleft"}),
              0);
}

// A window with one text field, focused, whose text the test reads back.
struct Field {
    GtkWidget* window = nullptr;
    GtkWidget* entry = nullptr;
};

Field* open_field() {
    return *linux_desktop::call_on_main<Field*>([]() -> std::optional<Field*> {
        auto* f = new Field;
        f->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(f->window), "campo di prova");
        f->entry = gtk_entry_new();
        gtk_container_add(GTK_CONTAINER(f->window), f->entry);
        gtk_widget_show_all(f->window);
        gtk_window_present(GTK_WINDOW(f->window));
        return f;
    });
}

std::string field_text(Field* f) {
    return *linux_desktop::call_on_main<std::string>(
        [f]() -> std::optional<std::string> { return std::string(gtk_entry_get_text(GTK_ENTRY(f->entry))); });
}

// The poller against real owners: a password manager's copy (text with the password hint) is
// passed over, the next plain copy is recorded, and the secret is in no file of the data folder
// nor on standard error.
TEST(Poller, APasswordManagersCopyIsNeverRecorded) {
    namespace fs = std::filesystem;
    const auto data = scratch() / "poller-data";
    fs::create_directories(data);
    ASSERT_TRUE(db::open_and_install(data / "brumeta.sqlite3"));
    const auto images = data / "clipboard-images";
    testing::internal::CaptureStderr();
    {
        const auto before = pasteboard::change_count();
        x11_test::Child owner({BRUMETA_MARKED_OWNER, "parola-segreta-x11"}, "ready");
        ASSERT_TRUE(owner.ready());
        ASSERT_TRUE(eventually([&] { return pasteboard::change_count() > before; }));
        // The text itself is readable: only the hint keeps it out.
        EXPECT_EQ(pasteboard::read_text(limit), "parola-segreta-x11");
        clipboard::poller::poll_once(images);
    }
    xclip_copy("testo-libero-x11", "UTF8_STRING");
    clipboard::poller::poll_once(images);
    const std::string logged = testing::internal::GetCapturedStderr();

    auto listed = clipboard::history::list("");
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1U);
    EXPECT_EQ(listed->front().content, "testo-libero-x11");
    std::string stored;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            stored.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    EXPECT_NE(stored.find("testo-libero-x11"), std::string::npos);
    EXPECT_EQ(stored.find("parola-segreta-x11"), std::string::npos);
    EXPECT_EQ(logged.find("parola-segreta-x11"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("testo-libero-x11"), std::string::npos) << logged;
    db::close_for_tests();
}

TEST(Expander, TypedTriggerBecomesTheSnippetInAnotherWindow) {
    const auto db_file = scratch() / "brumeta.sqlite3";
    ASSERT_TRUE(db::open_and_install(db_file));
    ASSERT_TRUE(snippets::store::create(";sig", "Cordiali saluti"));
    ASSERT_TRUE(snippets::store::create("v", "vv")); // the paste's own V must not fire it
    snippets::expansion::set_enabled(true);
    snippets::expansion::start_tap_once();

    Field* field = open_field();
    ASSERT_EQ(run({"xdotool", "search", "--sync", "--name", "campo di prova", "windowactivate", "--sync"}),
              0);
    // The expander's stream goes live on its own thread some time after it starts; until then
    // typed keys pass unseen. Try again on an empty field until one attempt expands.
    bool expanded = false;
    for (int attempt = 0; attempt < 5 && !expanded; ++attempt) {
        linux_desktop::call_on_main<bool>([field]() -> std::optional<bool> {
            gtk_entry_set_text(GTK_ENTRY(field->entry), "");
            return true;
        });
        ASSERT_EQ(run({"xdotool", "type", "--delay", "30", "ok ;sig"}), 0);
        expanded = eventually([&] { return field_text(field) == "ok Cordiali saluti"; }, 2000ms);
    }
    ASSERT_TRUE(expanded) << field_text(field);
    // A sentinel key after the expansion: once the stream has delivered it, any expansion the
    // paste could have caused would have happened before it.
    KeyStream sentinel;
    ASSERT_TRUE(sentinel.wait_live());
    EXPECT_EQ(field_text(field), "ok Cordiali saluti") << "the paste's own V expanded 'v'";
}

} // namespace
} // namespace brumeta::platform

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    ::testing::InitGoogleTest(&argc, argv);
    brumeta::platform::linux_desktop::mark_main_thread();
    brumeta::platform::linux_desktop::set_main_loop_alive(true);
    auto status = std::async(std::launch::async, [] {
        const int rc = RUN_ALL_TESTS();
        brumeta::platform::linux_desktop::post_to_main([] { gtk_main_quit(); });
        return rc;
    });
    gtk_main();
    brumeta::platform::linux_desktop::set_main_loop_alive(false);
    std::filesystem::remove_all(brumeta::platform::scratch());
    return status.get();
}
