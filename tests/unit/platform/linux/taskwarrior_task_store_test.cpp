#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "argument_corpus.hpp"
#include "db/connection.hpp"
#include "db/data_dir.hpp"
#include "platform/linux/services/web_process_environment.hpp"
#include "platform/task_store.hpp"
#include "quick_task/capture.hpp"
#include "quick_task/store.hpp"
#include "scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace brumeta {
namespace {

using test_common::ScopedEnv;

// Taskwarrior in a temporary TASKDATA with an empty rc file, and a temporary HOME.
class TaskwarriorTest : public ::testing::Test {
  protected:
    TaskwarriorTest()
        : rc_file_((tmp_.path() / "taskrc").string()), home_("HOME", (tmp_.path() / "home").string()),
          rc_("TASKRC", rc_file_), data_("TASKDATA", (tmp_.path() / "data").string()) {
        std::filesystem::create_directories(tmp_.path() / "home");
        std::ofstream(rc_file_).flush();
    }

    // The descriptions of every task, as Taskwarrior exports them.
    std::vector<std::string> exported() {
        std::FILE* out = ::popen("task rc.verbose=nothing export </dev/null", "r");
        std::string text;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) {
            text.append(buffer, n);
        }
        ::pclose(out);
        std::vector<std::string> descriptions;
        for (const auto& task : nlohmann::json::parse(text)) {
            descriptions.push_back(task["description"]);
        }
        return descriptions;
    }

    test::TempDir tmp_;
    std::string rc_file_;
    ScopedEnv home_;
    ScopedEnv rc_;
    ScopedEnv data_;
};

TEST_F(TaskwarriorTest, TitlesArriveAsLiteralText) {
    const std::vector<std::string> titles{
        "compra il latte",
        "-x leading dash",
        "quote \" and 'apostrophe' and | pipe; $HOME `x`",
        "due:tomorrow +tag project:home priority:H",
        "rc.confirmation=on -- and more",
        "é ünï 😀",
        std::string(100 * 1024, 'a'),
    };
    for (const auto& title : titles) {
        auto added = platform::task_store::add(title);
        ASSERT_TRUE(added) << title.substr(0, 40) << ": " << added.error();
    }
    EXPECT_EQ(exported(), titles);
}

// A stand-in `task` first on the PATH records each argument it gets, NUL-terminated, so the
// titles are seen exactly as the program receives them (line breaks included).
TEST_F(TaskwarriorTest, EveryTitleIsOneArgumentAfterTheEndOfOptions) {
    const auto bin = tmp_.path() / "bin";
    const auto log = tmp_.path() / "argv";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "task")
        << "#!/bin/sh\nfor a in \"$@\"; do printf '%s' \"$a\"; printf '\\000'; done >> '" << log.string()
        << "'\nprintf '\\001' >> '" << log.string() << "'\n";
    std::filesystem::permissions(bin / "task", std::filesystem::perms::owner_all);
    ScopedEnv path("PATH", bin.string() + ":" + std::getenv("PATH"));

    const auto& titles = test::argument_corpus();
    for (const auto& title : titles) {
        auto added = platform::task_store::add(title);
        ASSERT_TRUE(added) << title << ": " << added.error();
    }
    // One record per run (ended by \001), one NUL-terminated argument after another.
    std::ifstream in(log, std::ios::binary);
    const std::string recorded{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::vector<std::string>> runs(1);
    std::string arg;
    for (const char c : recorded) {
        if (c == '\001') {
            runs.emplace_back();
        } else if (c == '\0') {
            runs.back().push_back(arg);
            arg.clear();
        } else {
            arg += c;
        }
    }
    runs.pop_back();
    ASSERT_EQ(runs.size(), titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(runs[i], (std::vector<std::string>{"rc.confirmation=off", "rc.verbose=nothing", "add", "--",
                                                     titles[i]}));
    }
    EXPECT_FALSE(std::filesystem::exists(tmp_.path() / "home" / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(TaskwarriorTest, AMissingRcFileNeitherPromptsNorWritesOne) {
    {
        ScopedEnv missing("TASKRC", (tmp_.path() / "missing").string());
        ASSERT_TRUE(platform::task_store::add("senza rc"));
        EXPECT_FALSE(std::filesystem::exists(tmp_.path() / "missing"));
    }
    {
        ScopedEnv unset("TASKRC", std::nullopt);
        ASSERT_TRUE(platform::task_store::add("senza TASKRC"));
        EXPECT_FALSE(std::filesystem::exists(tmp_.path() / "home" / ".taskrc"));
    }
    EXPECT_EQ(exported(), (std::vector<std::string>{"senza rc", "senza TASKRC"}));
}

// Taskwarrior gets the environment every program the app starts gets: what was set for the web
// process only is left out, everything else (TASKDATA here) comes through.
TEST_F(TaskwarriorTest, TheProgramGetsTheAppsEnvironmentWithoutTheWebProcessSettings) {
    if (std::getenv("JSC_useDFGJIT") != nullptr) {
        GTEST_SKIP() << "JSC_useDFGJIT set outside the test: the app leaves it to every program";
    }
    platform::linux_desktop::prepare_web_process_environment();
    ASSERT_STREQ(std::getenv("JSC_useDFGJIT"), "false");
    const auto bin = tmp_.path() / "env-bin";
    const auto log = tmp_.path() / "env";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "task") << "#!/bin/sh\nenv > '" << log.string() << "'\n";
    std::filesystem::permissions(bin / "task", std::filesystem::perms::owner_all);
    ScopedEnv path("PATH", bin.string() + ":" + std::getenv("PATH"));
    ASSERT_TRUE(platform::task_store::add("x"));
    unsetenv("JSC_useDFGJIT");
    std::ifstream in(log);
    const std::string env{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(env.find("JSC_useDFGJIT"), std::string::npos) << env;
    EXPECT_NE(env.find("TASKDATA=" + (tmp_.path() / "data").string() + "\n"), std::string::npos) << env;
}

TEST_F(TaskwarriorTest, ErrorsNameTheProgram) {
    {
        ScopedEnv broken("TASKDATA", "/dev/null/data");
        auto failed = platform::task_store::add("x");
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error(), "task ha restituito un errore");
    }
    {
        // Ended by a signal half-way, as when someone kills a hung `task`.
        const auto bin = tmp_.path() / "killed";
        std::filesystem::create_directories(bin);
        std::ofstream(bin / "task") << "#!/bin/sh\nkill -TERM $$\n";
        std::filesystem::permissions(bin / "task", std::filesystem::perms::owner_all);
        ScopedEnv path("PATH", bin.string() + ":" + std::getenv("PATH"));
        auto killed = platform::task_store::add("x");
        ASSERT_FALSE(killed);
        EXPECT_EQ(killed.error(),
                  "task è stato interrotto prima di finire (segnale 15): il task non è stato aggiunto");
    }
    ScopedEnv no_path("PATH", (tmp_.path() / "empty").string());
    auto missing = platform::task_store::add("x");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "impossibile avviare task: No such file or directory");
}

TEST_F(TaskwarriorTest, CaptureLogsOnlyWhatTaskwarriorAccepted) {
    ASSERT_TRUE(db::create_data_dir(tmp_.path() / "db"));
    ASSERT_TRUE(db::open_and_install(tmp_.path() / "db" / db::database_file_name));
    EXPECT_TRUE(quick_task::capture("  spedisci il pacco  "));
    {
        ScopedEnv broken("TASKDATA", "/dev/null/data");
        EXPECT_FALSE(quick_task::capture("non arriva"));
    }
    const auto logged = quick_task::store::recent();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].title, "spedisci il pacco");
    EXPECT_EQ(exported(), std::vector<std::string>{"spedisci il pacco"});
    db::close_for_tests();
}

} // namespace
} // namespace brumeta
