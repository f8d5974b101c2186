// The store through killed processes: the real devhost takes bursts of clipboard captures,
// snippet creations, settings writes, shelf items, captured tasks and pomodoro completions while
// it is killed with SIGKILL at a random moment, round after round on one data directory. After each kill the
// database passes its integrity check, every write that was answered before the kill is there,
// and the next start works.
//   store_kill_test DEVHOST   (BRUMETA_KILL_ROUNDS sets the number of rounds, 200 by default)
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "process.hpp"
#include "support/temp_dir.hpp"

namespace brumeta::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace std::chrono_literals;

std::string& devhost_program() {
    static std::string path;
    return path;
}

// What the answers said was written, and what was asked for but may or may not have landed.
struct Writes {
    std::set<std::string> snippets;    // triggers
    std::set<std::string> shelf_texts; // texts
    std::set<std::string> tasks;       // titles
    // This round's copies that a clipboard_list answer of this round showed. Only this round's:
    // every copy is captured, and newer copies push the oldest out of the history's 200.
    std::set<std::string> captures;
    // Every focus length asked for, in order, and how many of them were answered.
    std::vector<std::string> focus_sent;
    std::size_t focus_answered = 0;
    // The most focus sessions completed today that a pomodoro_stats answer reported.
    std::int64_t completions = 0;
    int rounds_with_completions = 0;
};

class Database {
  public:
    explicit Database(const fs::path& file) {
        // Read-write: a transaction the kill cut short leaves a hot journal, which the first
        // connection rolls back, as the next start of the app would.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file;
        }
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(st, 0);
            out.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
        sqlite3_finalize(st);
        return out;
    }

  private:
    sqlite3* db_ = nullptr;
};

std::set<std::string> as_set(const std::vector<std::string>& v) {
    return {v.begin(), v.end()};
}

// One round: a devhost on `data_dir` taking requests until the killer strikes.
class Round {
  public:
    Round(const fs::path& data_dir, int round, std::mt19937& random)
        : process_({.argv = {devhost_program(), data_dir.string()},
                    .pipe_stdin = true,
                    .pipe_stdout = true,
                    .stderr_file = data_dir.parent_path() / "stderr.txt",
                    .stop_signal = SIGKILL}),
          round_(round), random_(random) {}

    bool ready() {
        while (auto line = process_.read_line(10s)) {
            if (*line == R"({"ready":true})") {
                return true;
            }
        }
        return false;
    }

    // Sends requests one after another, each waiting for its answer, until the output ends.
    // With `timed`, a one-second focus session starts first, so that it completes within the
    // round when the kill comes late enough.
    void burst(Writes& writes, bool first, bool timed) {
        if (first) {
            for (const char* module :
                 {"clipboard_manager", "snippet_manager", "shelf", "quick_task_capture"}) {
                if (!answered("set_module_enabled", {{"moduleId", module}, {"enabled", true}})) {
                    return;
                }
            }
            // The history keeps the newest copies by their time stamps: with the largest limit a
            // step back of the system clock cannot push this round's copies out.
            if (!answered("clipboard_set_max_items", {{"value", 5000}})) {
                return;
            }
        }
        if (timed) {
            writes.focus_sent.emplace_back("0");
            if (!answered("pomodoro_set_settings", {{"focusMinutes", 0}, {"breakMinutes", 0}})) {
                return;
            }
            writes.focus_answered = writes.focus_sent.size();
            if (!answered("pomodoro_start", {{"kindStr", "focus"}})) {
                return;
            }
        }
        const std::int64_t completions_before = writes.completions;
        const std::string own_copies = "copia " + std::to_string(round_) + "-";
        for (int i = 0;; ++i) {
            const std::string tag = std::to_string(round_) + "-" + std::to_string(i);
            bool alive = true;
            switch (i % 7) {
            case 0:
                alive = answered("devhost.clipboard_set", {{"text", "copia " + tag}}).has_value();
                break;
            case 1:
                if (auto ok = answered("snippets_create",
                                       {{"input", {{"trigger", ";k" + tag}, {"content", "x"}}}})) {
                    writes.snippets.insert(";k" + tag);
                } else {
                    alive = false;
                }
                break;
            case 2: {
                const int minutes = 1 + static_cast<int>(random_() % 90);
                writes.focus_sent.push_back(std::to_string(minutes));
                if (answered("pomodoro_set_settings", {{"focusMinutes", minutes}, {"breakMinutes", 5}})) {
                    writes.focus_answered = writes.focus_sent.size();
                } else {
                    alive = false;
                }
                break;
            }
            case 3:
                if (answered("shelf_add_text", {{"text", "scaffale " + tag}})) {
                    writes.shelf_texts.insert("scaffale " + tag);
                } else {
                    alive = false;
                }
                break;
            case 4:
                if (answered("quick_task_capture", {{"title", "compito " + tag}})) {
                    writes.tasks.insert("compito " + tag);
                } else {
                    alive = false;
                }
                break;
            case 5:
                if (auto list = answered("clipboard_list", {{"query", Json::object()}})) {
                    for (const auto& item : *list) {
                        // This round's copies: older ones are pushed out by newer ones.
                        if (item.contains("content") && item["content"].is_string() &&
                            item["content"].get<std::string>().starts_with(own_copies)) {
                            writes.captures.insert(item["content"].get<std::string>());
                        }
                    }
                } else {
                    alive = false;
                }
                break;
            default:
                if (auto stats = answered("pomodoro_stats", Json::object())) {
                    const auto today = stats->value("today", std::int64_t{0});
                    if (today > writes.completions) {
                        if (writes.completions == completions_before) {
                            ++writes.rounds_with_completions;
                        }
                        writes.completions = today;
                    }
                } else {
                    alive = false;
                }
                break;
            }
            if (!alive) {
                return;
            }
        }
    }

    void kill_after(std::chrono::milliseconds delay) {
        std::this_thread::sleep_for(delay);
        process_.signal(SIGKILL);
    }

    std::optional<int> wait() { return process_.wait(10s); }

  private:
    // The result of a request answered with success; nothing once the process is gone. An
    // error answer fails the test: none of these requests may be refused.
    std::optional<Json> answered(const std::string& cmd, const Json& args) {
        const auto id = next_id_++;
        if (!process_.write(Json{{"id", id}, {"cmd", cmd}, {"args", args}}.dump() + "\n")) {
            return std::nullopt;
        }
        while (auto line = process_.read_line(10s)) {
            const auto parsed = Json::parse(*line, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("id") ||
                parsed["id"] != id) {
                continue; // events
            }
            if (parsed.contains("error")) {
                ADD_FAILURE() << cmd << " refused: " << parsed["error"];
                return std::nullopt;
            }
            return parsed["ok"];
        }
        return std::nullopt;
    }

    test_process::Process process_;
    int round_;
    std::mt19937& random_;
    long long next_id_ = 1;
};

TEST(StoreUnderKill, EveryAnsweredWriteSurvivesAKilledProcessAndTheDatabaseStaysWhole) {
    int rounds = 200;
    if (const char* n = std::getenv("BRUMETA_KILL_ROUNDS")) {
        rounds = std::atoi(n);
    }
    TempDir home;
    const fs::path data_dir = home.path() / "data";
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delay_ms(0, 1000);
    // One round in ten runs a one-second focus session and is killed late enough for it to
    // complete (the ticker checks once a second), within the test's time budget.
    std::uniform_int_distribution<int> timed_delay_ms(1500, 2200);
    Writes writes;
    int integrity_failures = 0;
    int lost = 0;
    std::size_t captures_checked = 0;
    for (int round = 0; round < rounds; ++round) {
        Round r(data_dir, round, random);
        ASSERT_TRUE(r.ready()) << "start " << round << " did not come up";
        const bool timed = round % 10 == 5;
        const auto delay = std::chrono::milliseconds(timed ? timed_delay_ms(random) : delay_ms(random));
        std::thread killer([&r, delay] { r.kill_after(delay); });
        r.burst(writes, round == 0, timed);
        killer.join();
        r.wait();

        Database db(data_dir / "brumeta.sqlite3");
        const auto integrity = db.column("PRAGMA integrity_check");
        if (integrity != std::vector<std::string>{"ok"}) {
            ++integrity_failures;
            ADD_FAILURE() << "round " << round << ": " << ::testing::PrintToString(integrity);
        }
        const auto missing = [&](const std::set<std::string>& answered, const std::string& sql,
                                 const char* what) {
            const auto stored = as_set(db.column(sql));
            for (const auto& value : answered) {
                if (!stored.contains(value)) {
                    ++lost;
                    ADD_FAILURE() << "round " << round << ": answered " << what << " lost: " << value;
                }
            }
        };
        missing(writes.snippets, "SELECT trigger FROM snippets", "snippet");
        missing(writes.shelf_texts, "SELECT content FROM shelf_items WHERE content IS NOT NULL",
                "shelf item");
        missing(writes.tasks, "SELECT title FROM captured_tasks", "task");
        missing(writes.captures, "SELECT content FROM clipboard_items WHERE kind = 'text'", "capture");
        captures_checked += writes.captures.size();
        writes.captures.clear();
        // Completions are counted over all days: a round may cross midnight.
        const auto completed = db.column("SELECT COUNT(*) FROM pomodoro_sessions WHERE kind = 'focus'");
        if (completed.size() != 1 || std::stoll(completed[0]) < writes.completions) {
            ++lost;
            ADD_FAILURE() << "round " << round << ": " << writes.completions
                          << " focus sessions answered as completed, stored "
                          << ::testing::PrintToString(completed);
        }
        // The stored focus length is the last answered one or one asked for after it.
        if (writes.focus_answered > 0) {
            const auto focus =
                db.column("SELECT value FROM app_settings WHERE key = 'pomodoro.focus_minutes'");
            const std::vector<std::string> allowed(writes.focus_sent.begin() +
                                                       static_cast<std::ptrdiff_t>(writes.focus_answered) - 1,
                                                   writes.focus_sent.end());
            if (focus.size() != 1 || std::find(allowed.begin(), allowed.end(), focus[0]) == allowed.end()) {
                ++lost;
                ADD_FAILURE() << "round " << round << ": focus length " << ::testing::PrintToString(focus)
                              << ", answered " << writes.focus_sent[writes.focus_answered - 1];
            }
        }
        writes.focus_sent.assign(writes.focus_sent.begin() +
                                     static_cast<std::ptrdiff_t>(writes.focus_answered),
                                 writes.focus_sent.end());
        writes.focus_answered = 0;
    }
    // Otherwise the completions were never put to the test.
    EXPECT_TRUE(rounds < 10 || writes.rounds_with_completions > 0) << "no round saw a completed session";
    Round last(data_dir, rounds, random);
    EXPECT_TRUE(last.ready()) << "the start after the last kill";
    std::printf(
        "kills %d, integrity failures %d, answered writes lost %d; answered: %zu snippets, %zu shelf items, "
        "%zu tasks, %zu captures seen, %lld pomodoro completions (in %d rounds)\n",
        rounds, integrity_failures, lost, writes.snippets.size(), writes.shelf_texts.size(),
        writes.tasks.size(), captures_checked, static_cast<long long>(writes.completions),
        writes.rounds_with_completions);
}

} // namespace
} // namespace brumeta::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DEVHOST\n", argv[0]);
        return 2;
    }
    brumeta::test::devhost_program() = argv[1];
    // A request written just after the kill meets a closed pipe: that is the end of the round,
    // which the failed write reports, not the end of this program.
    std::signal(SIGPIPE, SIG_IGN);
    return RUN_ALL_TESTS();
}
