// The clipboard history of the real app on headless Sway and KWin (no DISPLAY, no XWayland):
// what other applications copy lands in the history while brumeta has no window at all, text
// and PNG alike, and a copy a password manager marks is stored nowhere.
#include <algorithm>
#include <fstream>
#include <random>

#include <sqlite3.h>

#include "wayland_app_fixture.hpp"

namespace brumeta::wayland_e2e {
namespace {

// Every row of the history as "kind|content|image_path".
std::vector<std::string> history(const fs::path& config) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((config / "com.mirapo.brumeta" / "brumeta.sqlite3").c_str(), &db,
                        SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT kind, content, image_path FROM clipboard_items ORDER BY id", -1,
                               &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::string row;
                for (int i = 0; i < 3; ++i) {
                    const auto* text = sqlite3_column_text(st, i);
                    row += (i > 0 ? "|" : "") +
                           std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "");
                }
                rows.push_back(row);
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

bool in_history(const fs::path& config, const std::string& part) {
    return std::ranges::any_of(history(config),
                               [&](const std::string& row) { return row.find(part) != std::string::npos; });
}

void wl_copy(const test_wayland::HeadlessCompositor& desktop, const std::string& bytes,
             const std::string& type) {
    test_process::Process copy(
        {.argv = {"wl-copy", "--type", type}, .env = desktop.client_env(), .pipe_stdin = true});
    ASSERT_TRUE(copy.write(bytes));
    copy.close_stdin();
    ASSERT_EQ(copy.wait(30s), 0);
}

std::string png_bytes() {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::mt19937 rng(11);
    while (png.size() < 200 * 1024) {
        png.push_back(static_cast<char>(rng() & 0xFFU));
    }
    return png;
}

void copies_land_in_the_history(test_wayland::HeadlessCompositor& desktop) {
    ASSERT_TRUE(desktop.ready()) << desktop.error();
    WaylandApp fixture(desktop);
    ASSERT_NO_FATAL_FAILURE(fixture.setup());
    auto app = fixture.start_with_modules({"clipboard_manager"});
    ASSERT_TRUE(app);
    const auto& config = fixture.config();

    wl_copy(desktop, "copiato altrove è", "text/plain;charset=utf-8");
    EXPECT_TRUE(eventually([&] { return in_history(config, "text|copiato altrove è|"); }))
        << app->error_output();

    // The marked copy is the selection, with its hint, for every client (the app's poller is woken
    // by it), and its owner is never asked for the text; a sentinel copied after it is stored.
    {
        test_process::Process owner({.argv = {BRUMETA_MARKED_OWNER, "parola-segreta"},
                                     .env = desktop.client_env(),
                                     .pipe_stdout = true});
        ASSERT_TRUE(owner.read_line_starting("ready", 30s));
        test_process::Process types(
            {.argv = {"wl-paste", "--list-types"}, .env = desktop.client_env(), .pipe_stdout = true});
        EXPECT_TRUE(types.read_line_starting("x-kde-passwordManagerHint", 10s))
            << "the marked copy was not offered";
        EXPECT_FALSE(owner.read_line_starting("asked", 2s)) << "the marked copy was read";
        wl_copy(desktop, "dopo il segreto", "text/plain;charset=utf-8");
        EXPECT_TRUE(eventually([&] { return in_history(config, "dopo il segreto"); }));
        EXPECT_FALSE(owner.read_line_starting("asked", 1s)) << "the marked copy was read";
    }

    const auto png = png_bytes();
    wl_copy(desktop, png, "image/png");
    std::string image_path;
    EXPECT_TRUE(eventually([&] {
        for (const auto& row : history(config)) {
            if (row.starts_with("image||")) {
                image_path = row.substr(std::string("image||").size());
            }
        }
        return !image_path.empty();
    }));
    std::ifstream in(image_path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), png);

    for (const auto& row : history(config)) {
        EXPECT_EQ(row.find("parola-segreta"), std::string::npos) << row;
    }
    EXPECT_EQ(history(config).size(), 3U);
}

TEST(WaylandClipboard, OnSwayCopiesElsewhereLandInTheHistoryAndMarkedOnesNowhere) {
    test_wayland::HeadlessSway sway;
    copies_land_in_the_history(sway);
}

// The panel opened over a native GTK window, the copy chosen with Enter: the panel closes and
// the app's virtual keyboard presses Ctrl+V in the window that has the focus again. The emoji
// picker pastes the same way.
TEST(WaylandClipboard, OnSwayAnEntryChosenInAPanelIsPastedIntoTheWindowBelow) {
    test_wayland::HeadlessSway sway;
    ASSERT_TRUE(sway.ready()) << sway.error();
    WaylandApp fixture(sway);
    ASSERT_NO_FATAL_FAILURE(fixture.setup());
    auto app = fixture.start_with_modules({"clipboard_manager", "emoji_picker"});
    ASSERT_TRUE(app);
    auto env = sway.client_env();
    env.emplace_back("GDK_BACKEND=wayland");
    test_process::Process window(
        {.argv = {"/usr/bin/python3", BRUMETA_TEXT_WINDOW}, .env = env, .pipe_stdout = true});
    ASSERT_TRUE(window.read_line_starting("ready", 60s)) << "the text window never had the focus";

    wl_copy(sway, "incollato da brumeta", "text/plain;charset=utf-8");
    ASSERT_TRUE(eventually([&] { return in_history(fixture.config(), "incollato da brumeta"); }))
        << app->error_output();
    // Something else on the clipboard meanwhile: the paste must bring the chosen entry back.
    wl_copy(sway, "altro", "text/plain;charset=utf-8");
    ASSERT_TRUE(eventually([&] { return in_history(fixture.config(), "text|altro|"); }));

    ASSERT_TRUE(fixture.toggle("clipboard"));
    ASSERT_TRUE(eventually([&] {
        return sway.log().find("new layer surface: namespace brumeta-clipboard") != std::string::npos;
    }));
    // Keys typed before the surface has the keyboard would reach the window: wait until the
    // window has lost it. The newest entry is selected once the list arrives; Down picks the
    // one before it. Keys typed before the page is ready are applied to the list once it is there.
    ASSERT_TRUE(window.read_line_starting("unfocused", 30s)) << "the panel never took the keyboard";
    type(sway, {"-k", "Down"});
    type(sway, {"-k", "Return"});
    EXPECT_TRUE(window.read_line_starting("text: incollato da brumeta", 60s)) << app->error_output();

    ASSERT_TRUE(fixture.toggle("emoji"));
    ASSERT_TRUE(eventually(
        [&] { return sway.log().find("new layer surface: namespace brumeta-emoji") != std::string::npos; }));
    ASSERT_TRUE(window.read_line_starting("unfocused", 30s)) << "the emoji panel never took the keyboard";
    type(sway, {"razzo"});
    type(sway, {"-k", "Return"});
    EXPECT_TRUE(window.read_line_starting("text: incollato da brumeta\U0001F680", 60s))
        << app->error_output();
    fixture.quit_from_tray(*app);
}

// Another application copies a gigabyte of text (written as it is made up): the app reads no
// further than an entry holds, grows by far less than the copy, stores nothing of it, says so in
// one line, and the next ordinary copy lands.
TEST(WaylandClipboard, OnSwayAGigabyteCopyIsPassedOverAndTheNextCopyLands) {
    test_wayland::HeadlessSway sway;
    ASSERT_TRUE(sway.ready()) << sway.error();
    WaylandApp fixture(sway);
    ASSERT_NO_FATAL_FAILURE(fixture.setup());
    auto app = fixture.start_with_modules({"clipboard_manager"});
    ASSERT_TRUE(app);
    const auto& config = fixture.config();
    wl_copy(sway, "prima", "text/plain;charset=utf-8");
    ASSERT_TRUE(eventually([&] { return in_history(config, "text|prima|"); })) << app->error_output();
    const auto idle = test_process::memory_kib(app->pid(), "VmRSS");
    ASSERT_TRUE(idle);
    {
        test_process::Process owner({.argv = {BRUMETA_HUGE_OWNER, std::to_string(1ULL << 30)},
                                     .env = sway.client_env(),
                                     .pipe_stdout = true});
        ASSERT_TRUE(owner.read_line_starting("ready", 30s));
        const auto sent = owner.read_line_starting("sent ", 20s);
        ASSERT_TRUE(sent) << "the app never stopped reading" << app->error_output();
        EXPECT_LT(std::stoull(sent->substr(5)), 1ULL << 30);
        EXPECT_FALSE(owner.read_line_starting("sent ", 2s)) << "the same copy was read again";
        wl_copy(sway, "dopo la copia enorme", "text/plain;charset=utf-8");
    }
    EXPECT_TRUE(eventually([&] { return in_history(config, "text|dopo la copia enorme|"); }))
        << app->error_output();

    const auto peak = test_process::memory_kib(app->pid(), "VmHWM");
    ASSERT_TRUE(peak);
    EXPECT_LT(*peak - *idle, 200 * 1024) << "KiB above the idle size";
    EXPECT_EQ(history(config).size(), 2U);
    const std::string said = "[brumeta] appunti: la copia supera i 32 MiB e non entra nella cronologia\n";
    const std::string output = app->error_output();
    EXPECT_NE(output.find(said), std::string::npos) << output;
    EXPECT_EQ(output.find(said), output.rfind(said)) << "said more than once";
    fixture.quit_from_tray(*app);
}

TEST(WaylandClipboard, OnKwinCopiesElsewhereLandInTheHistoryAndMarkedOnesNowhere) {
    test_wayland::HeadlessKwin kwin;
    copies_land_in_the_history(kwin);
}

} // namespace
} // namespace brumeta::wayland_e2e
