#include "db/data_dir.hpp"

#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/startup.hpp"
#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;

class DataDirTest : public ::testing::Test {
  protected:
    void SetUp() override { test::reset_process_state(); }
    void TearDown() override { test::reset_process_state(); }

    // Runs the start-up; returns its status and what it wrote to standard error.
    std::pair<int, std::string> start(app::StartupOptions options) {
        ::testing::internal::CaptureStderr();
        int status = app::run(std::move(options));
        return {status, ::testing::internal::GetCapturedStderr()};
    }

    static unsigned mode_of(const std::filesystem::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return st.st_mode & 0777;
    }

    test::TempDir tmp_;
};

TEST_F(DataDirTest, TheDataDirectoryIsTheConfigDirectoryJoinedWithTheBundleIdentifier) {
    fake::paths::set_config_dir(tmp_.path() / "home" / ".config");
    auto dir = db::app_data_dir();
    ASSERT_TRUE(dir);
    EXPECT_EQ(*dir, tmp_.path() / "home" / ".config" / "com.mirapo.brumeta");
}

TEST_F(DataDirTest, StartUpCreatesTheMissingDirectoriesPrivateWithTheDatabaseInside) {
    fake::paths::set_config_dir(tmp_.path() / "home" / ".config");
    auto [status, err] = start({});
    ASSERT_EQ(status, 0) << err;
    EXPECT_EQ(err, "");
    const auto dir = tmp_.path() / "home" / ".config" / "com.mirapo.brumeta";
    EXPECT_EQ(app::data_dir(), dir);
    EXPECT_EQ(mode_of(dir), 0700U);
    EXPECT_EQ(mode_of(dir / "brumeta.sqlite3"), 0600U);
    EXPECT_TRUE(std::filesystem::exists(dir / "brumeta.pid"));
}

TEST_F(DataDirTest, TheDataDirectoryIsPrivateHoweverItsPathIsWritten) {
    // Regression: with a trailing separator the folder was made by the parents' step, 0755.
    for (const char* written : {"a/data", "b/data/", "c/./data//"}) {
        test::reset_process_state();
        ASSERT_EQ(start({.data_dir = tmp_.path() / written}).first, 0) << written;
        EXPECT_EQ(mode_of((tmp_.path() / written).lexically_normal()), 0700U) << written;
    }
}

TEST_F(DataDirTest, AnExistingDataDirectoryIsUsedAsItIs) {
    const auto dir = tmp_.path() / "data";
    ASSERT_EQ(start({.data_dir = dir}).first, 0);
    std::ofstream(dir / "keep.txt") << "x";
    test::reset_process_state();
    ASSERT_EQ(start({.data_dir = dir}).first, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "keep.txt"));
}

TEST_F(DataDirTest, NoConfigDirectoryStopsStartUp) {
    fake::paths::set_config_dir(std::nullopt);
    auto [status, err] = start({});
    EXPECT_NE(status, 0);
    EXPECT_EQ(err,
              "[brumeta] impossibile risolvere Application Support dir: nessuna cartella di configurazione "
              "per questo utente\n");
}

TEST_F(DataDirTest, AFileInThePlaceOfTheDataDirectoryOrOfAParentStopsStartUp) {
    std::ofstream(tmp_.path() / "occupied") << "x";
    for (const auto& dir : {tmp_.path() / "occupied", tmp_.path() / "occupied" / "com.mirapo.brumeta"}) {
        test::reset_process_state();
        auto [status, err] = start({.data_dir = dir});
        EXPECT_NE(status, 0) << dir;
        EXPECT_TRUE(err.starts_with("[brumeta] impossibile creare la cartella dati locale: ")) << err;
        EXPECT_GT(err.size(), std::string("[brumeta] impossibile creare la cartella dati locale: \n").size())
            << "the underlying error follows the message";
        EXPECT_FALSE(fake::tray::icon("brumeta-tray")) << "nothing after the failing step runs";
    }
}

TEST_F(DataDirTest, AFileThatIsNotADatabaseStopsStartUp) {
    const auto dir = tmp_.path() / "data";
    std::filesystem::create_directory(dir);
    std::ofstream(dir / "brumeta.sqlite3")
        << "not a database, only text that is long enough to have a header";
    auto [status, err] = start({.data_dir = dir});
    EXPECT_NE(status, 0);
    EXPECT_EQ(err, "[brumeta] impossibile inizializzare lo schema del database: file is not a database\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "brumeta.pid")) << "take-over comes after the database";
}

} // namespace
} // namespace brumeta
