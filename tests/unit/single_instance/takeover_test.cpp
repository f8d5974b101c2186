// Take-over against real processes: children of this test program (the same executable),
// and a child running another program.
#include "single_instance/takeover.hpp"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "process.hpp"
#include "support/temp_dir.hpp"

namespace brumeta {
namespace {

using single_instance::parse_pid;
using single_instance::takeover;

constexpr const char* wait_variable = "BRUMETA_TAKEOVER_TEST_WAIT";

// A copy of this program started with the variable set waits for a signal before any test runs.
[[maybe_unused]] const bool waits_for_a_signal = [] {
    if (std::getenv(wait_variable) != nullptr) {
        for (;;) {
            ::pause();
        }
    }
    return false;
}();

using Child = std::unique_ptr<test_process::Process>;

Child start(std::vector<std::string> argv, std::vector<std::string> env = {}) {
    auto child = std::make_unique<test_process::Process>(
        test_process::Options{.argv = std::move(argv), .env = std::move(env), .stop_signal = SIGKILL});
    EXPECT_TRUE(child->started()) << child->error();
    return child;
}

// A running child that waits for a signal: a copy of this very program.
Child spawn_same_program() {
    return start({"/proc/self/exe"}, {std::string(wait_variable) + "=1"});
}

Child spawn_other_program() {
    return start({"/bin/sleep", "60"});
}

// Ends the child and tells which signal it died of. A fatal signal decides the child's
// exit status as soon as it is sent, so SIGTERM here means take-over had sent it.
int signal_that_ended(const Child& child) {
    child->signal(SIGKILL);
    const auto code = child->wait(std::chrono::seconds(10));
    EXPECT_TRUE(code.has_value());
    return code && *code > 128 ? *code - 128 : 0;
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
        const Child child = spawn_same_program();
        ASSERT_GT(child->pid(), 0);
        std::array<char, 64> text{};
        std::snprintf(text.data(), text.size(), format, child->pid());
        write_pid_file(text.data());
        takeover(tmp_.path());
        EXPECT_EQ(signal_that_ended(child), SIGTERM) << "pid file '" << text.data() << "'";
        EXPECT_EQ(pid_file_text(), own_pid());
    }
}

TEST_F(TakeoverTest, AProcessOfAnotherProgramIsLeftAlone) {
    const Child child = spawn_other_program();
    ASSERT_GT(child->pid(), 0);
    write_pid_file(std::to_string(child->pid()) + "\n");
    takeover(tmp_.path());
    EXPECT_EQ(signal_that_ended(child), SIGKILL);
    EXPECT_EQ(pid_file_text(), own_pid());
}

TEST_F(TakeoverTest, APidFileNamingAnInstanceInAnotherFormIsNotANumberAndEndsNothing) {
    const Child child = spawn_same_program();
    ASSERT_GT(child->pid(), 0);
    const std::string pid = std::to_string(child->pid());
    for (const std::string& text :
         std::vector<std::string>{"-" + pid, pid + "x", "++" + pid, pid + " " + pid, pid + ".0", "0x" + pid,
                                  std::to_string(static_cast<std::uint64_t>(child->pid()) + (1ULL << 32U))}) {
        write_pid_file(text);
        takeover(tmp_.path());
        EXPECT_EQ(pid_file_text(), own_pid()) << text;
    }
    EXPECT_EQ(signal_that_ended(child), SIGKILL);
}

TEST_F(TakeoverTest, GarbageStaleOrOwnPidsAreTreatedAsNoPreviousInstance) {
    const Child ended = spawn_same_program();
    ASSERT_GT(ended->pid(), 0);
    signal_that_ended(ended); // reaped: its pid names no process now
    for (const std::string& text :
         std::vector<std::string>{"-5", "4294967296", "abc", "+", "-", "", " \n", "\xff\xfe",
                                  std::to_string(ended->pid()), own_pid(), own_pid() + "\n"}) {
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
