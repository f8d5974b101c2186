#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "paste/paste.hpp"
#include "platform/fake/controls.hpp"
#include "platform/fake/pasteboard_changes.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using test::Json;
using Posted = fake::keyboard::PostedKey;

const Posted paste_keystroke{9, true, false};

class ClipboardModuleTest : public test::AppTest {
  protected:
    bool newest_becomes(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            const auto items = call("clipboard_list", {{"query", Json::object()}});
            if (!items.empty() && items[0]["content"] == text) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Waits for the poller to have recorded `count` entries.
    Json wait_for_entries(std::size_t count) {
        Json items;
        for (int i = 0; i < 60; ++i) {
            items = call("clipboard_list", {{"query", Json::object()}});
            if (items.size() >= count) {
                return items;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "the poller recorded " << items.size() << " of " << count;
        return items;
    }
};

TEST_F(ClipboardModuleTest, EnabledModulePollsAndDisabledModuleStopsCapturing) {
    fake::pasteboard::copy({.types = {"UTF8_STRING"}, .text = "before", .png = std::nullopt});
    enable("clipboard_manager");
    EXPECT_EQ(wait_for_entries(1)[0]["content"], "before") << "the first poll takes what is there";

    enable("clipboard_manager", false);
    fake::pasteboard::copy({.types = {"UTF8_STRING"}, .text = "while off", .png = std::nullopt});
    const int reads = fake::pasteboard::change_count_reads();
    fake::pasteboard::copy({.types = {"UTF8_STRING"}, .text = "latest", .png = std::nullopt});
    enable("clipboard_manager");
    auto items = wait_for_entries(2);
    EXPECT_EQ(items[0]["content"], "latest") << "only the last item of the disabled period";
    EXPECT_GT(fake::pasteboard::change_count_reads(), reads);
}

// Told of each change, the poller sleeps between copies: a copy is taken only because it woke
// the poller. A clipboard that cannot tell is looked at twice a second instead.
TEST_F(ClipboardModuleTest, CopiesAreTakenWhetherTheClipboardTellsOfThemOrNot) {
    for (const bool tells : {true, false}) {
        SCOPED_TRACE(tells ? "told" : "looked at");
        restart(); // the module is off: the poller starts below, with the clipboard as set here
        fake::pasteboard::tell_changes(tells);
        enable("clipboard_manager");
        for (const char* word : {"uno", "due", "tre"}) {
            const std::string text = std::string(word) + (tells ? " detto" : " guardato");
            fake::pasteboard::copy({.types = {"UTF8_STRING"}, .text = text, .png = std::nullopt});
            EXPECT_TRUE(newest_becomes(text));
        }
        enable("clipboard_manager", false);
    }
}

// A copy the database refused is tried again without waiting for another copy.
TEST_F(ClipboardModuleTest, ARefusedCopyIsTriedAgainWhileNothingElseIsCopied) {
    enable("clipboard_manager");
    fake::pasteboard::copy({.types = {"UTF8_STRING"}, .text = "primo", .png = std::nullopt});
    wait_for_entries(1);
    test::exec_sql(
        "CREATE TRIGGER refuse BEFORE INSERT ON clipboard_items BEGIN SELECT RAISE(ABORT, 'x'); END");
    const int reads = fake::pasteboard::change_count_reads();
    fake::pasteboard::copy({.types = {"UTF8_STRING"}, .text = "rifiutato", .png = std::nullopt});
    // Two reads per refused attempt (the count, then whether the item is still there): a third
    // is the next attempt.
    for (int i = 0; i < 100 && fake::pasteboard::change_count_reads() < reads + 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GE(fake::pasteboard::change_count_reads(), reads + 3) << "no second attempt";
    test::exec_sql("DROP TRIGGER refuse");
    EXPECT_EQ(wait_for_entries(2)[0]["content"], "rifiutato");
}

TEST_F(ClipboardModuleTest, PasteHidesThePanelPutsTheEntryBackAndPastes) {
    test::exec_sql("INSERT INTO clipboard_items (kind, content) VALUES ('text', 'ciao')");
    ASSERT_TRUE(invoke("clipboard_paste", {{"id", 1}}));
    EXPECT_EQ(fake::pasteboard::contents().text, "ciao");
    EXPECT_EQ(fake::keyboard::posted(), std::vector<Posted>{paste_keystroke});
    EXPECT_EQ(fake::shell::window_log().back(), "hide:clipboard");

    auto missing = invoke("clipboard_paste", {{"id", 99}});
    ASSERT_FALSE(missing);
    EXPECT_EQ(fake::keyboard::posted().size(), 1U) << "nothing is pasted for a missing entry";
}

TEST_F(ClipboardModuleTest, TheQueuePastesItsEntriesInOrderAndOutlivesThePanel) {
    test::exec_sql("INSERT INTO clipboard_items (kind, content) VALUES ('text', 'uno'), ('text', 'due'), "
                   "('text', 'tre'), ('text', 'via')");
    const auto contents = [](const Json& items) {
        std::vector<std::string> out;
        for (const auto& i : items) {
            out.push_back(i["content"]);
        }
        return out;
    };
    EXPECT_EQ(call("clipboard_queue_list"), Json::array());
    call("clipboard_queue_add", {{"id", 1}});
    call("clipboard_queue_add", {{"id", 4}});
    call("clipboard_queue_add", {{"id", 2}});
    EXPECT_EQ(contents(call("clipboard_queue_add", {{"id", 3}})),
              (std::vector<std::string>{"uno", "via", "due", "tre"}));
    EXPECT_FALSE(invoke("clipboard_queue_add", {{"id", 99}})) << "an id not in the history";
    call("clipboard_delete", {{"id", 4}});
    call("clipboard_hide");
    EXPECT_EQ(contents(call("clipboard_queue_list")), (std::vector<std::string>{"uno", "due", "tre"}))
        << "deleting an entry takes it out of the queue; hiding the panel keeps the rest";

    std::vector<std::string> pasted;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(invoke("clipboard_queue_paste_next"));
        pasted.push_back(*fake::pasteboard::contents().text);
        EXPECT_EQ(fake::shell::window_log().back(), "hide:clipboard");
    }
    EXPECT_EQ(pasted, (std::vector<std::string>{"uno", "due", "tre"}));
    EXPECT_EQ(fake::keyboard::posted().size(), 3U);
    EXPECT_EQ(call("clipboard_queue_list"), Json::array());
    EXPECT_FALSE(invoke("clipboard_queue_paste_next")) << "an empty queue pastes nothing";
    EXPECT_EQ(fake::keyboard::posted().size(), 3U);

    // An entry deleted behind the queue's back is skipped; clearing empties it.
    call("clipboard_queue_add", {{"id", 1}});
    call("clipboard_queue_add", {{"id", 1}});
    call("clipboard_queue_add", {{"id", 2}});
    test::exec_sql("DELETE FROM clipboard_items WHERE id = 1");
    ASSERT_TRUE(invoke("clipboard_queue_paste_next"));
    EXPECT_EQ(fake::pasteboard::contents().text, "due");
    call("clipboard_queue_add", {{"id", 3}});
    EXPECT_EQ(call("clipboard_queue_clear"), Json(nullptr));
    EXPECT_EQ(call("clipboard_queue_list"), Json::array());
}

TEST_F(ClipboardModuleTest, PastingAnImageWhoseFileIsGoneIsRefused) {
    const auto png = data_dir() / "clipboard-images" / "1.png";
    std::filesystem::create_directories(png.parent_path());
    std::ofstream(png) << "\x89PNG";
    test::exec_sql("INSERT INTO clipboard_items (kind, image_path) VALUES ('image', '" + png.string() + "')");
    fake::pasteboard::copy({.types = {"UTF8_STRING"}, .text = "unrelated", .png = std::nullopt});
    ASSERT_TRUE(invoke("clipboard_paste", {{"id", 1}}));
    EXPECT_EQ(fake::pasteboard::contents().png, "\x89PNG");

    std::filesystem::remove(png);
    fake::pasteboard::copy({.types = {"UTF8_STRING"}, .text = "unrelated", .png = std::nullopt});
    auto gone = invoke("clipboard_paste", {{"id", 1}});
    ASSERT_FALSE(gone);
    EXPECT_EQ(fake::keyboard::posted().size(), 1U) << "no keystroke pastes 'unrelated'";
}

TEST_F(ClipboardModuleTest, TerminalsGetControlShiftV) {
    fake::keyboard::set_focused_class("XTerm");
    test::exec_sql("INSERT INTO clipboard_items (kind, content) VALUES ('text', 'ls')");
    ASSERT_TRUE(invoke("clipboard_paste", {{"id", 1}}));
    EXPECT_EQ(fake::keyboard::posted(), (std::vector<Posted>{{9, true, true}}));
}

// Terminals are known by their X11 class and by their Wayland app_id, in any case.
TEST(PasteKeystroke, TerminalsAreKnownOnX11AndWayland) {
    for (const char* terminal :
         {"XTerm", "foot", "kitty", "Alacritty", "org.wezfurlong.wezterm", "org.gnome.Console",
          "org.gnome.Ptyxis", "org.kde.konsole", "xfce4-terminal", "com.gexperts.Tilix"}) {
        EXPECT_TRUE(paste::is_terminal_class(terminal)) << terminal;
    }
    for (const char* other : {"firefox", "org.gnome.TextEditor", "campo-di-testo", ""}) {
        EXPECT_FALSE(paste::is_terminal_class(other)) << other;
    }
}

TEST_F(ClipboardModuleTest, CommandsCheckTheirArguments) {
    struct Case {
        std::string command;
        Json args;
        std::string error;
    };
    const std::vector<Case> cases{
        {"clipboard_list", Json::object(), "comando clipboard_list: argomento 'query' mancante"},
        {"clipboard_list",
         {{"query", {{"search", 3}}}},
         "comando clipboard_list: argomento 'search' non valido (atteso stringa)"},
        {"clipboard_toggle_pin", {{"id", 1}}, "comando clipboard_toggle_pin: argomento 'pinned' mancante"},
        {"clipboard_set_max_items",
         {{"value", 2.5}},
         "comando clipboard_set_max_items: argomento 'value' non valido (atteso intero a 64 bit)"},
    };
    for (const auto& c : cases) {
        auto result = invoke(c.command, c.args);
        ASSERT_FALSE(result) << c.command;
        EXPECT_EQ(result.error(), c.error);
    }
    EXPECT_EQ(call("clipboard_set_max_items", {{"value", 3}}), nullptr);
    EXPECT_EQ(call("clipboard_get_max_items"), 10);
}

TEST_F(ClipboardModuleTest, StartUpRemovesImagesNoEntryRefersTo) {
    const auto folder = data_dir() / "clipboard-images";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "kept.png") << "x";
    std::ofstream(folder / "orphan.png") << "x";
    test::exec_sql("INSERT INTO clipboard_items (kind, image_path) VALUES ('image', '" +
                   (folder / "kept.png").string() + "')");
    restart();
    EXPECT_TRUE(std::filesystem::exists(folder / "kept.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "orphan.png"));
    EXPECT_EQ(platform::fake::shell::image_folder(), folder) << "the views' images come from there";
}

} // namespace
} // namespace brumeta
