// launcher_search as a view sends it (JSON text in, JSON text out) over 20,000 files and 500
// applications with 1,000 recorded launches, beside the plain "first 8 whose lower-cased name
// contains the query, in index order" search with the same JSON in and out, and beside a bare
// loop over the same pre-lower-cased names; and the file-index rebuild of a large generated home
// beside a bare opendir/readdir walk with the same pruning.
//
//   launcher_bench [--benchmark_...]     BRUMETA_BENCH_HOME_ENTRIES (default 370000) sets the
//                                        size of the generated home of the rebuild benchmark.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/dispatcher.hpp"
#include "db/connection.hpp"
#include "launcher/calculator.hpp"
#include "launcher/files.hpp"
#include "launcher/module.hpp"
#include "launcher/units.hpp"
#include "launcher/usage_store.hpp"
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
    fs::path data = make_temp("search-data");
    std::vector<std::string> lowered;
    // The plain search's indexes: entries with their lower-cased names, in index order.
    std::vector<platform::applications::Application> apps;
    std::vector<std::string> apps_lowered;
    std::vector<launcher::files::FileEntry> files;

    SearchFixture() {
        if (auto opened = db::open_and_install(data / "brumeta.db"); !opened) {
            std::fprintf(stderr, "%s\n", opened.error().c_str());
            std::abort();
        }
        fill_home(home, launcher::files::max_entries + 500);
        for (int i = 0; i < 500; ++i) {
            apps.push_back({"Applicazione " + std::to_string(i),
                            "/usr/share/applications/app" + std::to_string(i) + ".desktop"});
        }
        platform::fake::applications::set_installed(apps);
        ::setenv("HOME", home.c_str(), 1);
        files = launcher::files::list_folder(home.string()).entries();
        for (const auto& e : files) {
            lowered.push_back(text::lower(e.name));
        }
        for (const auto& a : apps) {
            apps_lowered.push_back(text::lower(a.name));
        }
        // 1,000 launches over the last three months: 50 applications and 250 files, a few often.
        const double now = 1.8e9;
        for (int i = 0; i < 1000; ++i) {
            const std::string& path = i % 3 == 0 ? apps[static_cast<std::size_t>((i * 7) % 50)].path
                                                 : files[static_cast<std::size_t>((i * 13) % 250) * 80].path;
            (void)launcher::usage_store::record_use(path, now - (i % 90) * 86400.0);
        }
        launcher::reindex_all();
    }
    ~SearchFixture() {
        fs::remove_all(home);
        fs::remove_all(data);
    }
};

SearchFixture& search_fixture() {
    static SearchFixture f;
    return f;
}

// "Documento" starts nearly every file name; "zzqq" matches nothing and scans everything;
// "applicazione 4" starts 111 application names; "txt" starts a word of every file name and
// "cumento" is inside every one (the ranked search must know no name has a better match).
const char* const queries[] = {"Documento", "zzqq", "applicazione 4", "txt", "cumento"};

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
BENCHMARK(BM_LauncherSearchDispatcher)->DenseRange(0, 4);

// The search as it was before ranking: the first 8 of each index whose lower-cased name
// contains the lower-cased query, in index order, with the same JSON text in and out.
app::Json plain_search(const SearchFixture& f, std::string_view query) {
    app::Json rows = app::Json::array();
    const std::string trimmed(text::trim(query));
    if (trimmed.empty() || launcher::calculator::evaluate(trimmed) || launcher::units::convert(trimmed)) {
        return rows;
    }
    const std::string needle = text::lower(trimmed);
    for (std::size_t i = 0, n = 0; i < f.apps.size() && n < 8; ++i) {
        if (f.apps_lowered[i].find(needle) != std::string::npos) {
            rows.push_back({{"kind", "app"}, {"name", f.apps[i].name}, {"path", f.apps[i].path}});
            ++n;
        }
    }
    for (std::size_t i = 0, n = 0; i < f.files.size() && n < 8; ++i) {
        if (f.lowered[i].find(needle) != std::string::npos) {
            rows.push_back({{"kind", "file"},
                            {"name", f.files[i].name},
                            {"path", f.files[i].path},
                            {"is_dir", f.files[i].is_dir}});
            ++n;
        }
    }
    return rows;
}

void BM_PlainContainsSearch(benchmark::State& state) {
    const auto& f = search_fixture();
    const std::string request = std::string(R"({"query":")") + queries[state.range(0)] + "\"}";
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto args = app::Json::parse(request);
        const auto result = plain_search(f, args["query"].get<std::string>());
        const std::string reply = result.dump(-1, ' ', false, app::Json::error_handler_t::replace);
        rows = result.size();
        benchmark::DoNotOptimize(reply);
    }
    state.SetLabel(std::string(queries[state.range(0)]) + ", " + std::to_string(rows) + " righe");
}
BENCHMARK(BM_PlainContainsSearch)->DenseRange(0, 4);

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
BENCHMARK(BM_BareLoopOverLoweredNames)->DenseRange(0, 4);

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
