// The clipboard history on the real app under X11: how long after another program copies a
// text the text is in the history (40 copies by xclip at random moments 0.6–1.6 s apart), and
// what the clipboard module costs while nothing is copied (60 s with it on beside 60 s with no
// module on). Usage: capture_bench <brumeta> <fake_sni_watcher> [copies]
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sqlite3.h>
#include <unistd.h>

#include "real_app.hpp"

using namespace std::chrono_literals;
using namespace brumeta::bench;
namespace fs = std::filesystem;

namespace {

// Whether a text entry with exactly this content is in the history.
bool stored(sqlite3* db, const std::string& text) {
    sqlite3_stmt* st = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM clipboard_items WHERE kind = 'text' AND content = ?1", -1, &st,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        found = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    return found;
}

struct IdleCpu {
    double tree_seconds = 0;   // the app and its WebKit processes
    double poller_seconds = 0; // the clipboard poller's thread alone
    double bare_seconds = 0;   // a bare thread waking every 500 ms over the same span
};

// The baseline of the poller: a thread of this process that only wakes every 500 ms.
class BareWaker {
  public:
    BareWaker()
        : thread_([this] {
              pthread_setname_np(pthread_self(), "bare-poll");
              std::unique_lock lock(mutex_);
              while (!stop_) {
                  wake_.wait_for(lock, 500ms, [this] { return stop_; });
              }
          }) {}
    ~BareWaker() {
        {
            std::scoped_lock lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    BareWaker(const BareWaker&) = delete;
    BareWaker& operator=(const BareWaker&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

// CPU the app spends over `span`, after it settled for 5 s.
IdleCpu idle_cpu(const std::string& brumeta, const fs::path& config, Proc& watcher,
                 std::chrono::seconds span) {
    watcher.drain();
    Proc app({brumeta}, {"XDG_CONFIG_HOME=" + config.string()});
    watcher.line("registered");
    std::this_thread::sleep_for(5s);
    BareWaker bare;
    const long long before = cpu_ns(app.pid());
    const long long poller_before = cpu_ns_by_thread(app.pid())["clipboard-poll"];
    const long long bare_before = cpu_ns_by_thread(getpid())["bare-poll"];
    std::this_thread::sleep_for(span);
    return {static_cast<double>(cpu_ns(app.pid()) - before) / 1e9,
            static_cast<double>(cpu_ns_by_thread(app.pid())["clipboard-poll"] - poller_before) / 1e9,
            static_cast<double>(cpu_ns_by_thread(getpid())["bare-poll"] - bare_before) / 1e9};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s brumeta fake_sni_watcher [copies]\n", argv[0]);
        return 2;
    }
    const std::string brumeta = argv[1];
    const int copies = argc > 3 ? std::atoi(argv[3]) : 40;
    auto tray = start_tray_watcher(argv[2]);
    if (!tray) {
        return 1;
    }
    Proc& watcher = *tray;
    const auto config = config_with_modules(brumeta, watcher, {"clipboard_manager"});

    std::vector<double> latency_ms;
    int missed = 0;
    {
        watcher.drain();
        Proc app({brumeta}, {"XDG_CONFIG_HOME=" + config.string()});
        watcher.line("registered");
        std::this_thread::sleep_for(2s); // the module's poller starts with its sync
        sqlite3* db = nullptr;
        sqlite3_open_v2(database_of(config).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_busy_timeout(db, 50);
        std::mt19937 random(std::random_device{}());
        std::uniform_int_distribution<int> gap_ms(600, 1600);
        for (int i = 0; i < copies; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms(random)));
            const std::string text = "copia " + std::to_string(i) + " " + std::to_string(random());
            const fs::path file = config / "copy.txt";
            FILE* out = std::fopen(file.c_str(), "w");
            std::fputs(text.c_str(), out);
            std::fclose(out);
            // xclip returns once it owns the selection and keeps serving it from a child.
            brumeta::test_process::run({"xclip", "-selection", "clipboard", "-i", file.string()});
            const auto t0 = now_ns();
            bool seen = false;
            while (now_ns() - t0 < 3'000'000'000LL) {
                if (stored(db, text)) {
                    latency_ms.push_back(static_cast<double>(now_ns() - t0) / 1e6);
                    seen = true;
                    break;
                }
                std::this_thread::sleep_for(2ms);
            }
            missed += seen ? 0 : 1;
        }
        sqlite3_close(db);
    }
    std::printf("## Capture latency, xclip copy → row in the history, ms (%d copies 0.6–1.6 s apart)\n",
                copies);
    std::printf("stored %zu, missed %d\n", latency_ms.size(), missed);
    std::printf("min %.1f  p10 %.1f  median %.1f  p90 %.1f  max %.1f\n",
                latency_ms.empty() ? 0 : percentile(latency_ms, 0), percentile(latency_ms, 0.1),
                median(latency_ms), percentile(latency_ms, 0.9), percentile(latency_ms, 1));
    int within = 0;
    for (double ms : latency_ms) {
        within += ms <= 500 ? 1 : 0;
    }
    std::printf("within one poll interval (500 ms): %d of %d\n\n", within, copies);
    std::fflush(stdout);

    // Idle: the clipboard module alone on, then every module off, each for 60 s.
    const IdleCpu with_clipboard = idle_cpu(brumeta, config, watcher, 60s);
    set_modules(config, {"clipboard_manager"}, false);
    const IdleCpu with_none = idle_cpu(brumeta, config, watcher, 60s);
    std::printf("## Idle CPU over 60 s, nothing copied\n");
    std::printf("poller thread alone                       %.4f s = %.4f %% of one core\n",
                with_clipboard.poller_seconds, with_clipboard.poller_seconds / 60 * 100);
    std::printf("bare thread waking every 500 ms            %.4f s = %.4f %% of one core\n",
                with_clipboard.bare_seconds, with_clipboard.bare_seconds / 60 * 100);
    std::printf("app + WebKit processes, clipboard on      %.3f s = %.3f %% of one core\n",
                with_clipboard.tree_seconds, with_clipboard.tree_seconds / 60 * 100);
    std::printf("app + WebKit processes, no module on      %.3f s = %.3f %% of one core\n",
                with_none.tree_seconds, with_none.tree_seconds / 60 * 100);
    return 0;
}
