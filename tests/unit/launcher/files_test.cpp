#include "launcher/files.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace brumeta::launcher {
namespace {

namespace fs = std::filesystem;

void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

std::vector<std::string> relative_paths(const std::vector<files::FileEntry>& list, const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : list) {
        out.push_back(fs::path(e.path).lexically_relative(root).string() + (e.is_dir ? "/" : ""));
    }
    return out;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(FileWalkTest, PrunesHiddenAndSkippedFoldersAndStopsBelowTheDepthLimit) {
    test::TempDir home;
    const auto& h = home.path();
    touch(h / "node_modules" / "pkg" / "index.js");
    touch(h / "node_modules.txt");
    touch(h / "proj" / "build" / "out.o");
    touch(h / "proj" / "Build" / "keep.o");
    touch(h / "proj" / "target" / "debug");
    touch(h / ".secret" / "key");
    touch(h / ".bashrc");
    touch(h / "Library" / "Caches" / "x");
    touch(h / "a" / "b" / "c" / "d" / "e" / "f");
    touch(h / "x" / "dist" / "bundle.js");
    touch(h / "x" / "Dist");

    const auto list = files::list_folder(h.string()).entries();
    const auto got = relative_paths(list, h);

    for (const char* present :
         {"node_modules.txt", "proj/", "proj/Build/", "proj/Build/keep.o", "a/b/c/d/e/", "x/Dist"}) {
        EXPECT_TRUE(contains(got, present)) << present;
    }
    for (const char* absent : {"node_modules/", "node_modules/pkg/", "proj/build/", "proj/build/out.o",
                               "proj/target/", ".secret/", ".bashrc", "Library/", "a/b/c/d/e/f", "x/dist/"}) {
        EXPECT_FALSE(contains(got, absent)) << absent;
    }
    for (const auto& e : list) {
        EXPECT_EQ(e.name, fs::path(e.path).filename().string());
    }
}

TEST(FileWalkTest, ParentsComeBeforeTheirChildrenInListingOrder) {
    test::TempDir home;
    touch(home.path() / "a" / "b" / "c.txt");
    const auto list = files::list_folder(home.path().string() + "/").entries();
    EXPECT_EQ(relative_paths(list, home.path()), (std::vector<std::string>{"a/", "a/b/", "a/b/c.txt"}));
    EXPECT_EQ(list[0].path, (home.path() / "a").string()) << "no doubled slash after a home ending in '/'";
}

TEST(FileWalkTest, FollowsFolderLinksAndTheDepthLimitEndsTheirCycles) {
    test::TempDir home;
    fs::create_directories(home.path() / "real");
    touch(home.path() / "real" / "inside.txt");
    fs::create_directory_symlink(home.path() / "real", home.path() / "link");
    fs::create_directory_symlink(home.path(), home.path() / "real" / "loop");
    fs::create_symlink(home.path() / "missing", home.path() / "dangling");

    const auto list = files::list_folder(home.path().string()).entries();
    const auto got = relative_paths(list, home.path());
    EXPECT_TRUE(contains(got, "link/")) << "a link to a folder is a folder";
    EXPECT_TRUE(contains(got, "link/inside.txt"));
    EXPECT_TRUE(contains(got, "dangling")) << "a broken link is listed as a file";
    EXPECT_TRUE(contains(got, "real/loop/real/loop/real/"));
    EXPECT_FALSE(contains(got, "real/loop/real/loop/real/inside.txt")) << "six levels down";
}

TEST(FileWalkTest, StopsAddingAtTheCapAndStillCompletes) {
    test::TempDir home;
    for (int d = 0; d < 3; ++d) {
        for (int f = 0; f < 7000; ++f) {
            touch(home.path() / ("d" + std::to_string(d)) / ("f" + std::to_string(f)));
        }
    }
    const auto list = files::list_folder(home.path().string()).entries();
    EXPECT_EQ(list.size(), files::max_entries);
}

TEST(FileWalkTest, AnUnreadableFolderIsListedButNotEntered) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder";
    }
    test::TempDir home;
    touch(home.path() / "locked" / "inside.txt");
    fs::permissions(home.path() / "locked", fs::perms::none);
    const auto list = files::list_folder(home.path().string()).entries();
    EXPECT_EQ(relative_paths(list, home.path()), std::vector<std::string>{"locked/"});
    fs::permissions(home.path() / "locked", fs::perms::owner_all);
}

TEST(FileWalkTest, NamesThatAreNotUtf8AreRepairedAndSoAreThePathsBelowThem) {
    test::TempDir home;
    touch(home.path() / "caf\xe9" / "Menu.txt");
    const auto listing = files::list_folder(home.path().string());
    const auto list = listing.entries();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "caf\uFFFD");
    EXPECT_EQ(list[0].path, home.path().string() + "/caf\uFFFD");
    EXPECT_EQ(list[1].name, "Menu.txt");
    EXPECT_EQ(list[1].path, home.path().string() + "/caf\uFFFD/Menu.txt");
    EXPECT_EQ(listing.folded_name(0), "caf\uFFFD");
    EXPECT_EQ(listing.folded_name(1), "menu.txt");
}

} // namespace
} // namespace brumeta::launcher
