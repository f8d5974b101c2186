// launcher_search as a view sends it (JSON text in, JSON text out) over 20,000 files and 500
// applications, beside a bare loop over the same pre-lower-cased names; and the file-index
// rebuild of a large generated home beside a bare opendir/readdir walk with the same pruning.
//
//   launcher_bench [--benchmark_...]     BRUMETA_BENCH_HOME_ENTRIES (default 370000) sets the
//                                        size of the generated home of the rebuild benchmark.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/dispatcher.hpp"
#include "launcher/files.hpp"
#include "launcher/module.hpp"
#include "platform/fake/controls.hpp"
#include "text/unicode_text.hpp"

namespace {

namespace fs = std::filesystem;
using namespace brumeta;

fs::path make_temp(const char* tag) {
    std::string pattern =
        (fs::temp_directory_path() / (std::string("brumeta-bench-") + tag + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

// Folders of 100 files each, three levels deep, plus pruned folders the walk must skip.
void fill_home(const fs::path& home, std::size_t entries) {
    std::size_t made = 0;
    for (std::size_t a = 0; made < entries; ++a) {
        const fs::path top = home / ("progetto-" + std::to_string(a));
        for (std::size_t b = 0; b < 10 && made < entries; ++b) {
            const fs::path dir = top / ("Cartella " + std::to_string(b));
            fs::create_directories(dir);
            made += b == 0 ? 2 : 1;
            for (std::size_t f = 0; f < 100 && made < entries; ++f, ++made) {
                std::ofstream(dir / ("Documento_" + std::to_string(a) + "_" + std::to_string(b) + "_" +
                                     std::to_string(f) + ".txt"));
            }
        }
        fs::create_directories(top / "node_modules" / "pkg");
        fs::create_directories(top / ".git" / "objects");
    }
}

struct SearchFixture {
    fs::path home = make_temp("search-home");
    std::vector<std::string> lowered;

    SearchFixture() {
        fill_home(home, launcher::files::max_entries + 500);
        std::vector<platform::applications::Application> apps;
        for (int i = 0; i < 500; ++i) {
            apps.push_back({"Applicazione " + std::to_string(i),
                            "/usr/share/applications/app" + std::to_string(i) + ".desktop"});
        }
        platform::fake::applications::set_installed(apps);
        ::setenv("HOME", home.c_str(), 1);
        launcher::reindex_all();
        for (const auto& e : launcher::files::list_folder(home.string()).entries()) {
            lowered.push_back(text::lower(e.name));
        }
    }
    ~SearchFixture() { fs::remove_all(home); }
};

SearchFixture& search_fixture() {
    static SearchFixture f;
    return f;
}

// "documento" matches nearly every file early; "zzqq" matches nothing and scans everything.
const char* const queries[] = {"Documento", "zzqq"};

void BM_LauncherSearchDispatcher(benchmark::State& state) {
    search_fixture();
    const std::string request = std::string(R"({"query":")") + queries[state.range(0)] + "\"}";
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto args = app::Json::parse(request);
        const auto result = app::dispatch("launcher_search", args);
        const std::string reply = result->value().dump(-1, ' ', false, app::Json::error_handler_t::replace);
        rows = result->value().size();
        benchmark::DoNotOptimize(reply);
    }
    state.SetLabel(std::string(queries[state.range(0)]) + ", " + std::to_string(rows) + " righe");
}
BENCHMARK(BM_LauncherSearchDispatcher)->Arg(0)->Arg(1);

void BM_BareLoopOverLoweredNames(benchmark::State& state) {
    const auto& names = search_fixture().lowered;
    const std::string needle = text::lower(queries[state.range(0)]);
    for (auto _ : state) {
        std::size_t hits = 0;
        for (const auto& n : names) {
            if (n.find(needle) != std::string::npos && ++hits == 8) {
                break;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel(queries[state.range(0)]);
}
BENCHMARK(BM_BareLoopOverLoweredNames)->Arg(0)->Arg(1);

struct RebuildFixture {
    fs::path home = make_temp("rebuild-home");
    RebuildFixture() {
        std::size_t entries = 370000;
        if (const char* n = std::getenv("BRUMETA_BENCH_HOME_ENTRIES")) {
            entries = std::strtoul(n, nullptr, 10);
        }
        fill_home(home, entries);
    }
    ~RebuildFixture() { fs::remove_all(home); }
};

RebuildFixture& rebuild_fixture() {
    static RebuildFixture f;
    return f;
}

void BM_FileIndexRebuild(benchmark::State& state) {
    ::setenv("HOME", rebuild_fixture().home.c_str(), 1);
    for (auto _ : state) {
        launcher::files::reindex();
    }
}
BENCHMARK(BM_FileIndexRebuild)->Unit(benchmark::kMillisecond);

bool skipped(std::string_view name) {
    return name == "dist" || name == "build" || name == "target" || name == "Library" ||
           name == "node_modules";
}

void bare_walk(const std::string& folder, int depth, std::size_t& count) {
    if (depth > 4 || count >= 20000) {
        return;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* e = ::readdir(dir)) {
        if (count >= 20000 || e->d_name[0] == '.' || skipped(e->d_name)) {
            continue;
        }
        ++count;
        if (e->d_type == DT_DIR) {
            bare_walk(folder + "/" + e->d_name, depth + 1, count);
        }
    }
    ::closedir(dir);
}

void BM_BareReaddirWalk(benchmark::State& state) {
    const std::string home = rebuild_fixture().home.string();
    for (auto _ : state) {
        std::size_t count = 0;
        bare_walk(home, 0, count);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_BareReaddirWalk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
