// Per-key cost of the snippet expander against a bare suffix test over the same triggers, and
// `clipboard_list` through the dispatcher against the bare SQLite query, on a private database.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include "app/dispatcher.hpp"
#include "db/connection.hpp"
#include "snippets/expansion.hpp"
#include "snippets/store.hpp"

namespace {

using namespace brumeta;

std::filesystem::path& db_dir() {
    static std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "brumeta-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return std::filesystem::path(pattern);
    }();
    return dir;
}

void exec(const std::string& sql) {
    db::with_conn([&sql](sqlite3* conn) { sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr); });
}

// Triggers that the typed stream never completes, so every key costs a full lookup.
std::vector<std::string> triggers(std::int64_t n) {
    std::vector<std::string> out;
    for (std::int64_t i = 0; i < n; ++i) {
        out.push_back(";t" + std::to_string(i) + "q");
    }
    return out;
}

void fill_snippets(std::int64_t n) {
    exec("DELETE FROM snippets");
    snippets::store::invalidate_cache();
    for (const auto& t : triggers(n)) {
        (void)snippets::store::create(t, "contenuto");
    }
}

// "hello world " typed over and over.
const std::u32string_view typing = U"hello world ";

void BM_ExpanderKey(benchmark::State& state) {
    fill_snippets(state.range(0));
    snippets::expansion::set_enabled(true);
    std::size_t i = 0;
    for (auto _ : state) {
        snippets::expansion::on_typed(platform::keyboard::Typed::of(typing[i++ % typing.size()]));
    }
}
BENCHMARK(BM_ExpanderKey)->Arg(10)->Arg(100)->Arg(1000);

void BM_BareSuffixTest(benchmark::State& state) {
    const auto all = triggers(state.range(0));
    const std::string typed = "hello world hello world hello wo";
    for (auto _ : state) {
        bool any = false;
        for (const auto& t : all) {
            any = any || typed.ends_with(t);
        }
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_BareSuffixTest)->Arg(10)->Arg(100)->Arg(1000);

void fill_history() {
    static bool filled = false;
    if (filled) {
        return;
    }
    filled = true;
    exec("BEGIN");
    for (int i = 0; i < 5000; ++i) {
        exec("INSERT INTO clipboard_items (kind, content) VALUES ('text', 'voce numero " + std::to_string(i) +
             (i % 7 == 0 ? " caffè" : " testo") + "')");
    }
    exec("COMMIT");
}

void BM_ClipboardListDispatched(benchmark::State& state, const char* search) {
    fill_history();
    const app::Json args = {{"query", {{"search", search}}}};
    for (auto _ : state) {
        auto result = app::dispatch("clipboard_list", args);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK_CAPTURE(BM_ClipboardListDispatched, empty, "");
BENCHMARK_CAPTURE(BM_ClipboardListDispatched, word, "caff");

void BM_ClipboardListBareSqlite(benchmark::State& state, const char* search) {
    fill_history();
    const std::string pattern = std::string("%") + search + "%";
    for (auto _ : state) {
        db::with_conn([&pattern](sqlite3* conn) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(
                conn,
                "SELECT id, kind, content, image_path, pinned, created_at FROM clipboard_items\n"
                "                 WHERE (?1 = '%%' OR content LIKE ?1)\n"
                "                 ORDER BY pinned DESC, created_at DESC, id DESC LIMIT 200",
                -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
            std::size_t bytes = 0;
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2));
            }
            sqlite3_finalize(stmt);
            benchmark::DoNotOptimize(bytes);
        });
    }
}
BENCHMARK_CAPTURE(BM_ClipboardListBareSqlite, empty, "");
BENCHMARK_CAPTURE(BM_ClipboardListBareSqlite, word, "caff");

} // namespace

int main(int argc, char** argv) {
    if (!db::open_and_install(db_dir() / "brumeta.sqlite3")) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db::close_for_tests();
    std::filesystem::remove_all(db_dir());
    return 0;
}
