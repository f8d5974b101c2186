// The data-control clipboard and the virtual keyboard on a real compositor (headless Sway or
// KWin, named by the first argument), with wl-clipboard, a password manager's stand-in and a
// native GTK window as the other applications: their copies are seen without any focus and read
// with their types, what brumeta copies is served to them, and a paste typed by brumeta's own
// keyboard lands in the window. One connection per process, so one compositor per run.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include "clipboard/history_store.hpp"
#include "headless_compositor.hpp"
#include "platform/linux/compositors/sway_ipc.hpp"
#include "platform/linux/wayland/wayland_data_control.hpp"
#include "platform/linux/wayland/wayland_virtual_keyboard.hpp"
#include "process.hpp"

namespace brumeta::test_wayland {
namespace {

using namespace std::chrono_literals;
namespace data_control = platform::linux_desktop::data_control;
constexpr std::size_t limit = clipboard::history::max_entry_bytes;

HeadlessCompositor* DESKTOP = nullptr;

// wl-copy takes the selection with these bytes of this type, as another application copying;
// returns once the change has been seen. The type is always given: wl-copy 2.1 sometimes
// offers a garbled type when it guesses one.
void wl_copy(const std::string& bytes, const std::string& type = "text/plain;charset=utf-8") {
    const auto before = data_control::change_count();
    test_process::Process copy(
        {.argv = {"wl-copy", "--type", type}, .env = DESKTOP->client_env(), .pipe_stdin = true});
    ASSERT_TRUE(copy.write(bytes));
    copy.close_stdin();
    // wl-copy goes on serving from a child of its own once it owns the selection.
    ASSERT_EQ(copy.wait(30s), 0);
    ASSERT_TRUE(eventually([&] { return data_control::change_count() > before; })) << "copy not seen";
}

std::string wl_paste(const std::string& type) {
    test_process::Process paste({.argv = {"wl-paste", "--no-newline", "--type", type},
                                 .env = DESKTOP->client_env(),
                                 .pipe_stdout = true});
    std::string out;
    while (auto line = paste.read_line(30s)) {
        out += *line + "\n";
    }
    out += paste.pending();
    paste.wait(30s);
    return out;
}

std::string binary_png(std::size_t size) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::mt19937 rng(7);
    while (png.size() < size) {
        png.push_back(static_cast<char>(rng() & 0xFFU));
    }
    return png;
}

bool offers(const std::string& type) {
    const auto types = data_control::types();
    return std::ranges::find(types, type) != types.end();
}

TEST(DataControl, TextCopiedElsewhereIsSeenAndReadWithoutFocus) {
    wl_copy("ciao è\nseconda riga");
    EXPECT_TRUE(offers("text/plain;charset=utf-8"));
    EXPECT_EQ(data_control::read_text(limit), "ciao è\nseconda riga");
    EXPECT_EQ(data_control::read_png(limit), std::nullopt);
}

TEST(DataControl, PngArrivesByteForByteWhateverItsSize) {
    const auto png = binary_png(3 * 1024 * 1024); // many times a pipe's buffer
    wl_copy(png, "image/png");
    EXPECT_TRUE(offers("image/png"));
    EXPECT_EQ(data_control::read_png(limit), png);
    EXPECT_EQ(data_control::read_text(limit), std::nullopt);
}

TEST(DataControl, APasswordManagersHintIsAmongTheTypes) {
    const auto before = data_control::change_count();
    test_process::Process owner({.argv = {BRUMETA_MARKED_OWNER, "parola-segreta"},
                                 .env = DESKTOP->client_env(),
                                 .pipe_stdout = true});
    ASSERT_TRUE(owner.read_line_starting("ready", 30s));
    ASSERT_TRUE(eventually([&] { return data_control::change_count() > before; }));
    EXPECT_TRUE(offers("x-kde-passwordManagerHint"));
    EXPECT_TRUE(offers("text/plain;charset=utf-8"));
    wl_copy("dopo la password");
    EXPECT_EQ(owner.wait(30s), 0) << "the owner let go once replaced";
}

TEST(DataControl, WhatBrumetaCopiesIsServedToOthersAndSeenLikeAnyCopy) {
    auto before = data_control::change_count();
    data_control::write_text("scritto da brumeta ✓");
    EXPECT_GT(data_control::change_count(), before) << "the compositor took it before write_text returned";
    EXPECT_EQ(wl_paste("text/plain;charset=utf-8"), "scritto da brumeta ✓");
    EXPECT_EQ(wl_paste("UTF8_STRING"), "scritto da brumeta ✓");
    // Read back through the same connection that serves it.
    EXPECT_EQ(data_control::read_text(limit), "scritto da brumeta ✓");

    const auto png = binary_png(2 * 1024 * 1024);
    before = data_control::change_count();
    data_control::write_png(png);
    EXPECT_GT(data_control::change_count(), before);
    EXPECT_EQ(wl_paste("image/png"), png);
    EXPECT_EQ(data_control::read_png(limit), png);
    EXPECT_FALSE(offers("text/plain;charset=utf-8"));
}

TEST(DataControl, AReaderThatLeavesEarlyCostsNothing) {
    data_control::write_text(std::string(4 * 1024 * 1024, 'x'));
    // head takes one byte and leaves; the rest of the write fails quietly.
    test_process::Process head({.argv = {"sh", "-c", "wl-paste --type text/plain | head -c 1"},
                                .env = DESKTOP->client_env(),
                                .pipe_stdout = true});
    head.read_line(30s);
    EXPECT_EQ(head.wait(30s), 0);
    data_control::write_text("ancora qui");
    EXPECT_EQ(wl_paste("text/plain"), "ancora qui");
}

// Sway offers a virtual keyboard; KWin does not (there the desktop portal types instead).
TEST(VirtualKeyboard, APasteAndBackspacesReachANativeWindow) {
    namespace keyboard = platform::linux_desktop::virtual_keyboard;
    if (std::getenv("BRUMETA_TEST_DESKTOP") == std::string("kwin")) {
        EXPECT_FALSE(keyboard::available());
        return;
    }
    ASSERT_TRUE(keyboard::available());
    auto env = DESKTOP->client_env();
    env.emplace_back("GDK_BACKEND=wayland");
    test_process::Process window(
        {.argv = {"/usr/bin/python3", BRUMETA_TEXT_WINDOW}, .env = env, .pipe_stdout = true});
    ASSERT_TRUE(window.read_line_starting("ready", 60s));
    // The paste keystroke is chosen by the focused window's app_id (terminals take Shift too).
    setenv("SWAYSOCK", dynamic_cast<HeadlessSway&>(*DESKTOP).swaysock().c_str(), 1);
    EXPECT_EQ(platform::linux_desktop::sway_ipc::focused_app_id(), "campo-di-testo");
    data_control::write_text("incollato da brumeta");
    keyboard::press(KEY_V, true, false);
    EXPECT_EQ(window.read_line_starting("text: ", 30s), "text: incollato da brumeta");
    keyboard::press(KEY_BACKSPACE, false, false);
    keyboard::press(KEY_BACKSPACE, false, false);
    EXPECT_EQ(window.read_line_starting("text: ", 30s), "text: incollato da brumet");
    EXPECT_EQ(window.read_line_starting("text: ", 30s), "text: incollato da brume");
}

} // namespace
} // namespace brumeta::test_wayland

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::string which = argc > 1 ? argv[1] : "sway";
    const auto desktop = brumeta::test_wayland::start_headless(which);
    if (!desktop->ready()) {
        std::fprintf(stderr, "%s\n", desktop->error().c_str());
        return 1;
    }
    brumeta::test_wayland::DESKTOP = desktop.get();
    setenv("BRUMETA_TEST_DESKTOP", which.c_str(), 1);
    // This process is a client of that desktop too, with no X11 display to fall back to.
    setenv("WAYLAND_DISPLAY", desktop->wayland_display().c_str(), 1);
    unsetenv("DISPLAY");
    if (!brumeta::platform::linux_desktop::data_control::protocol()) {
        std::fprintf(stderr, "no data-control on %s\n", which.c_str());
        return 1;
    }
    return RUN_ALL_TESTS();
}
