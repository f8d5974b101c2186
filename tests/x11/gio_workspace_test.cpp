// Opening and revealing through the desktop's handlers, with a recording application set as
// the default handler (XDG mime associations in the scratch home) and a test file manager.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <glib.h>
#include <gtest/gtest.h>

#include "argument_corpus.hpp"
#include "platform/linux/services/web_process_environment.hpp"
#include "platform/workspace.hpp"
#include "x11_test_support.hpp"

namespace brumeta::platform {
namespace {

namespace fs = std::filesystem;
using x11_test::eventually;

std::string read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Workspace : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::path(std::getenv("HOME")) / "workspace";
        fs::remove_all(root);
        fs::create_directories(root);
        log = root / "launches.txt";
        // The recorder writes their count, then each argument, every field ended by a NUL (an
        // argument may hold line breaks). Launches can run at the same time: each record is put
        // together in a file of its own and appended with one write.
        recorder = root / "recorder";
        std::ofstream(recorder) << "#!/bin/sh\nrecord=$(mktemp)\n{ printf '%s\\000' \"$#\"; for a in \"$@\"; "
                                   "do printf '%s' \"$a\";"
                                   " printf '\\000'; done; } > \"$record\"\ncat \"$record\" >> '"
                                << log.string() << "'\nrm -f \"$record\"\n";
        fs::permissions(recorder, fs::perms::owner_all);
        const fs::path apps = fs::path(std::getenv("XDG_DATA_HOME")) / "applications";
        fs::create_directories(apps);
        std::ofstream(apps / "recorder.desktop")
            << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << recorder.string()
            << " %f\nMimeType=text/plain;inode/directory;\n";
        // A second program writes down what it finds of the web process's environment.
        environment_seen = root / "environment.txt";
        environment_recorder = root / "environment-recorder";
        std::ofstream(environment_recorder) << "#!/bin/sh\nprintf '%s\\n' \"${JSC_useDFGJIT-unset}\" >> '"
                                            << environment_seen.string() << "'\n";
        fs::permissions(environment_recorder, fs::perms::owner_all);
        std::ofstream(apps / "environment-recorder.desktop")
            << "[Desktop Entry]\nType=Application\nName=Environment\nExec=" << environment_recorder.string()
            << " %u\nMimeType=x-scheme-handler/x-brumeta-probe;\n";
        std::ofstream(fs::path(std::getenv("XDG_CONFIG_HOME")) / "mimeapps.list")
            << "[Default Applications]\ntext/plain=recorder.desktop\ninode/directory=recorder.desktop\n"
               "x-scheme-handler/x-brumeta-probe=environment-recorder.desktop\n";
    }

    // The fields of the recorder's launches so far, once `count` launches are in.
    std::vector<std::string> launches(std::size_t count) {
        std::vector<std::string> lines;
        eventually([&] {
            lines.clear();
            std::istringstream in(read(log));
            for (std::string line; std::getline(in, line, '\0');) {
                lines.push_back(line);
            }
            std::size_t seen = 0;
            for (std::size_t i = 0; i < lines.size(); i += 1 + std::stoul(lines[i])) {
                ++seen;
            }
            return seen >= count;
        });
        return lines;
    }

    fs::path root, log, recorder, environment_seen, environment_recorder;
};

TEST_F(Workspace, FilesGoToTheirDefaultHandlerAndNeverAsAnOption) {
    const fs::path tricky = root / "-rf notes $(x).txt";
    std::ofstream(tricky) << "x";
    ASSERT_TRUE(workspace::open_path(tricky.string()).has_value());
    ASSERT_TRUE(workspace::open_path(root.string()).has_value());
    // Both launches run side by side and may finish in either order.
    auto launched = launches(2);
    std::ranges::sort(launched);
    std::vector<std::string> expected{"1", tricky.string(), "1", root.string()};
    std::ranges::sort(expected);
    EXPECT_EQ(launched, expected);

    auto missing = workspace::open_path((root / "missing.txt").string());
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), "file inesistente: " + (root / "missing.txt").string());
}

// Every name of the corpus as a file to open, as a folder to reveal in (no file manager: its
// folder opens) and as a file to show in the file manager: each reaches the program whole.
TEST_F(Workspace, HostileNamesReachTheHandlerAndTheFileManagerWhole) {
    const auto& names = test::argument_corpus();
    std::vector<std::string> expected;
    for (const auto& name : names) {
        // Named as text for its type (a name ending in '~' would be a backup file otherwise).
        const fs::path file = root / (name + ".txt");
        std::ofstream(file) << "x";
        ASSERT_TRUE(workspace::open_path(file.string()).has_value()) << name;
        expected.insert(expected.end(), {"1", file.string()});
    }
    for (const auto& name : names) {
        const fs::path inside = root / "in" / name / "file.txt";
        fs::create_directories(inside.parent_path());
        std::ofstream(inside) << "x";
        ASSERT_TRUE(workspace::reveal_file(inside.string()).has_value()) << name;
        expected.insert(expected.end(), {"1", inside.parent_path().string()});
    }
    // The launches run side by side and may finish in any order.
    auto launched = launches(2 * names.size());
    std::ranges::sort(launched);
    std::ranges::sort(expected);
    EXPECT_EQ(launched, expected);

    const fs::path shown = root / "shown.txt";
    x11_test::Child manager({BRUMETA_FAKE_FILE_MANAGER, shown.string()}, "ready");
    ASSERT_TRUE(manager.ready());
    std::string uris;
    for (const auto& name : names) {
        const fs::path file = root / name;
        ASSERT_TRUE(workspace::reveal_file(file.string()).has_value()) << name;
        char* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
        ASSERT_NE(uri, nullptr);
        // The URI escapes line breaks, so one line each; decoded it names the file again.
        char* back = g_filename_from_uri(uri, nullptr, nullptr);
        EXPECT_EQ(std::string(back), file.string());
        uris += std::string("ShowItems ") + uri + "\n";
        g_free(back);
        g_free(uri);
    }
    EXPECT_EQ(read(shown), uris);
}

TEST_F(Workspace, ApplicationEntriesAreLaunched) {
    const fs::path entry = root / "Recorder Tool.desktop";
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Tool\nExec=" << recorder.string()
                         << " launched\n";
    ASSERT_TRUE(workspace::open_path(entry.string()).has_value());
    EXPECT_EQ(launches(1), (std::vector<std::string>{"1", "launched"}));
}

// What the app sets for its web process stays with it: a program it starts, as an application
// entry or as the handler of an address, gets the environment the person had.
TEST_F(Workspace, LaunchedProgramsDoNotGetTheWebProcessEnvironment) {
    ASSERT_EQ(std::getenv("JSC_useDFGJIT"), nullptr);
    linux_desktop::prepare_web_process_environment();
    ASSERT_STREQ(std::getenv("JSC_useDFGJIT"), "false");
    const fs::path entry = root / "Environment.desktop";
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Environment\nExec="
                         << environment_recorder.string() << "\n";
    ASSERT_TRUE(workspace::open_path(entry.string()).has_value());
    ASSERT_TRUE(workspace::open_settings_address("x-brumeta-probe:anything").has_value());
    EXPECT_TRUE(eventually([&] { return read(environment_seen) == "unset\nunset\n"; }))
        << read(environment_seen);
    unsetenv("JSC_useDFGJIT");
}

TEST_F(Workspace, RevealAsksTheFileManagerElseOpensTheFolder) {
    const fs::path file = root / "sub dir" / "a b.txt";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    // No file manager on the bus: the folder holding the file opens.
    ASSERT_TRUE(workspace::reveal_file(file.string()).has_value());
    EXPECT_EQ(launches(1), (std::vector<std::string>{"1", file.parent_path().string()}));

    const fs::path shown = root / "shown.txt";
    x11_test::Child manager({BRUMETA_FAKE_FILE_MANAGER, shown.string()}, "ready");
    ASSERT_TRUE(manager.ready());
    ASSERT_TRUE(workspace::reveal_file(file.string()).has_value());
    EXPECT_EQ(read(shown), "ShowItems file://" + root.string() + "/sub%20dir/a%20b.txt\n");
}

TEST_F(Workspace, PermissionPanesHaveNothingToOpenOnLinux) {
    for (const char* pane :
         {"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility",
          "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"}) {
        auto opened = workspace::open_settings_address(pane);
        ASSERT_FALSE(opened.has_value());
        EXPECT_NE(opened.error().find("XTEST e RECORD"), std::string::npos) << opened.error();
    }
    // Any other address goes to its handler.
    const fs::path note = root / "nota.txt";
    std::ofstream(note) << "x";
    ASSERT_TRUE(workspace::open_settings_address("file://" + note.string()).has_value());
    EXPECT_EQ(launches(1), (std::vector<std::string>{"1", note.string()}));
}

} // namespace
} // namespace brumeta::platform
