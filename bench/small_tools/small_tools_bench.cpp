// Dispatcher cost of the scratchpad's JSON and Base64 tools on 1 MB inputs, and of the emoji
// search, each beside the bare work; the pomodoro ticker's CPU over a minute with a session.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <unistd.h>

#include "app/dispatcher.hpp"
#include "db/connection.hpp"
#include "db/data_dir.hpp"
#include "emoji/table.hpp"
#include "pomodoro/timer.hpp"
#include "scratchpad/tools.hpp"

namespace {

using namespace brumeta;

std::string one_mb_json() {
    nlohmann::json doc = nlohmann::json::array();
    std::string text;
    for (int i = 0; doc.dump().size() < 1'000'000; ++i) {
        for (int j = 0; j < 100; ++j, ++i) {
            doc.push_back(
                {{"zeta", i}, {"alpha", "testo " + std::to_string(i)}, {"list", {1.5, true, nullptr}}});
        }
    }
    return doc.dump();
}

std::string one_mb_text() {
    std::string text;
    while (text.size() < 1'000'000) {
        text += "Lorem ipsum dolor sit amet, perché è così. ";
    }
    return text;
}

void install_database() {
    static bool done = false;
    if (done) {
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("brumeta-bench-" + std::to_string(::getpid()));
    (void)db::create_data_dir(dir);
    (void)db::open_and_install(dir / db::database_file_name);
    done = true;
}

void run(benchmark::State& state, const char* command, const app::Json& args) {
    for (auto _ : state) {
        auto result = app::dispatch(command, args);
        benchmark::DoNotOptimize(result);
    }
}

void BM_JsonFormatDispatcher(benchmark::State& state) {
    static const app::Json args{{"input", one_mb_json()}};
    run(state, "scratchpad_json_format", args);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1'000'000);
}
BENCHMARK(BM_JsonFormatDispatcher)->Unit(benchmark::kMillisecond);

void BM_JsonFormatBareLibrary(benchmark::State& state) {
    static const std::string input = one_mb_json();
    for (auto _ : state) {
        auto out = nlohmann::json::parse(input).dump(2);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1'000'000);
}
BENCHMARK(BM_JsonFormatBareLibrary)->Unit(benchmark::kMillisecond);

void BM_Base64DecodeDispatcher(benchmark::State& state) {
    static const app::Json args{{"input", scratchpad::base64_encode(one_mb_text())}};
    run(state, "scratchpad_base64_decode", args);
}
BENCHMARK(BM_Base64DecodeDispatcher)->Unit(benchmark::kMillisecond);

void BM_Base64EncodeDispatcher(benchmark::State& state) {
    static const app::Json args{{"input", one_mb_text()}};
    run(state, "scratchpad_base64_encode", args);
}
BENCHMARK(BM_Base64EncodeDispatcher)->Unit(benchmark::kMillisecond);

// The plainest Base64 loop, with no checks: the floor for the tool.
void BM_Base64EncodeBareLoop(benchmark::State& state) {
    static const std::string input = one_mb_text();
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (auto _ : state) {
        std::string out;
        out.reserve(input.size() / 3 * 4 + 4);
        for (std::size_t i = 0; i + 3 <= input.size(); i += 3) {
            const auto* p = reinterpret_cast<const unsigned char*>(input.data() + i);
            const unsigned v = static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2];
            out.push_back(alphabet[v >> 18]);
            out.push_back(alphabet[(v >> 12) & 63]);
            out.push_back(alphabet[(v >> 6) & 63]);
            out.push_back(alphabet[v & 63]);
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Base64EncodeBareLoop)->Unit(benchmark::kMillisecond);

void BM_EmojiSearchDispatcher(benchmark::State& state) {
    install_database();
    static const app::Json args{{"query", "o"}};
    run(state, "emoji_search", args);
}
BENCHMARK(BM_EmojiSearchDispatcher)->Unit(benchmark::kMicrosecond);

void BM_EmojiBareScan(benchmark::State& state) {
    for (auto _ : state) {
        int hits = 0;
        for (const auto& entry : emoji::table()) {
            hits += entry.keywords.find('o') != std::string_view::npos ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_EmojiBareScan)->Unit(benchmark::kMicrosecond);

double cpu_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A focus session runs while the process only sleeps: the ticker's own CPU, in percent of one core.
void BM_PomodoroTickerIdleCpu(benchmark::State& state) {
    install_database();
    const auto seconds = std::chrono::seconds(state.range(0));
    for (auto _ : state) {
        (void)pomodoro::start("focus");
        const double before = cpu_seconds();
        std::this_thread::sleep_for(seconds);
        const double used = cpu_seconds() - before;
        pomodoro::stop();
        state.counters["cpu_percent"] = 100.0 * used / static_cast<double>(seconds.count());
    }
}
BENCHMARK(BM_PomodoroTickerIdleCpu)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
