// Take-over against real processes: children of this test program (the same executable),
// and a child running another program.
#include "single_instance/takeover.hpp"

#include <array>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

extern char** environ;

namespace brumeta {
namespace {

using single_instance::parse_pid;
using single_instance::takeover;

// A running child that waits for a signal: a copy of this very program.
pid_t spawn_same_program() {
    pid_t pid = ::fork();
    if (pid == 0) {
        for (;;) {
            ::pause();
        }
    }
    return pid;
}

pid_t spawn_other_program() {
    pid_t pid = 0;
    char sleep_path[] = "/bin/sleep";
    char seconds[] = "60";
    char* argv[] = {sleep_path, seconds, nullptr};
    EXPECT_EQ(::posix_spawn(&pid, sleep_path, nullptr, nullptr, argv, environ), 0);
    return pid;
}

// Ends the child and tells which signal it died of. A fatal signal decides the child's
// exit status as soon as it is sent, so SIGTERM here means take-over had sent it.
int signal_that_ended(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

class TakeoverTest : public ::testing::Test {
  protected:
    [[nodiscard]] std::filesystem::path pid_file() const { return tmp_.path() / "brumeta.pid"; }
    void write_pid_file(const std::string& text) const {
        std::ofstream(pid_file(), std::ios::binary) << text;
    }
    [[nodiscard]] std::string pid_file_text() const {
        std::ifstream in(pid_file(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string own_pid() { return std::to_string(::getpid()); }

    test::TempDir tmp_;
};

TEST_F(TakeoverTest, WithoutAPidFileItWritesOurPid) {
    takeover(tmp_.path());
    EXPECT_EQ(pid_file_text(), own_pid());
}

TEST_F(TakeoverTest, AnInstanceOfThisProgramNamedInThePidFileIsSentTheTerminationSignal) {
    for (const char* format : {"%d", "%d\n", "+%d", " \t%d \r\n"}) {
        const pid_t child = spawn_same_program();
        ASSERT_GT(child, 0);
        std::array<char, 64> text{};
        std::snprintf(text.data(), text.size(), format, child);
        write_pid_file(text.data());
        takeover(tmp_.path());
        EXPECT_EQ(signal_that_ended(child), SIGTERM) << "pid file '" << text.data() << "'";
        EXPECT_EQ(pid_file_text(), own_pid());
    }
}

TEST_F(TakeoverTest, AProcessOfAnotherProgramIsLeftAlone) {
    const pid_t child = spawn_other_program();
    ASSERT_GT(child, 0);
    write_pid_file(std::to_string(child) + "\n");
    takeover(tmp_.path());
    EXPECT_EQ(signal_that_ended(child), SIGKILL);
    EXPECT_EQ(pid_file_text(), own_pid());
}

TEST_F(TakeoverTest, APidFileNamingAnInstanceInAnotherFormIsNotANumberAndEndsNothing) {
    const pid_t child = spawn_same_program();
    ASSERT_GT(child, 0);
    const std::string pid = std::to_string(child);
    for (const std::string& text :
         std::vector<std::string>{"-" + pid, pid + "x", "++" + pid, pid + " " + pid, pid + ".0", "0x" + pid,
                                  std::to_string(static_cast<std::uint64_t>(child) + (1ULL << 32U))}) {
        write_pid_file(text);
        takeover(tmp_.path());
        EXPECT_EQ(pid_file_text(), own_pid()) << text;
    }
    EXPECT_EQ(signal_that_ended(child), SIGKILL);
}

TEST_F(TakeoverTest, GarbageStaleOrOwnPidsAreTreatedAsNoPreviousInstance) {
    const pid_t ended = spawn_same_program();
    ASSERT_GT(ended, 0);
    signal_that_ended(ended); // reaped: its pid names no process now
    for (const std::string& text :
         std::vector<std::string>{"-5", "4294967296", "abc", "+", "-", "", " \n", "\xff\xfe",
                                  std::to_string(ended), own_pid(), own_pid() + "\n"}) {
        write_pid_file(text);
        takeover(tmp_.path());
        EXPECT_EQ(pid_file_text(), own_pid()) << "'" << text << "'";
    }
}

TEST(ParsePidTest, AnOptionalPlusThenDigitsThatFitIn32BitsAfterTrimming) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> pid;
    };
    const Case cases[] = {
        {"12", 12},
        {"12\n", 12},
        {" \t+12\r\n", 12},
        {"0007", 7},
        {"4294967295", 4294967295U},
        {"4294967296", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-5", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"+-1", std::nullopt},
        {"0x1F", std::nullopt},
        {"1e3", std::nullopt},
        {"\xef\xbc\x91\xef\xbc\x92", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_pid(c.text), c.pid) << "'" << c.text << "'";
    }
}

} // namespace
} // namespace brumeta
