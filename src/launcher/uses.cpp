#include "launcher/uses.hpp"

#include <chrono>
#include <cstdio>

#include "launcher/apps.hpp"
#include "launcher/files.hpp"
#include "launcher/usage_store.hpp"

namespace brumeta::launcher::uses {

void record_open(const std::string& path) {
    if (!usage_store::rank_by_use()) {
        return;
    }
    const auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch());
    const auto key = usage_store::record_use(path, now.count());
    if (!key) {
        std::fprintf(stderr, "[brumeta] uso del launcher non registrato: %s\n", key.error().c_str());
        std::fflush(stderr);
        return;
    }
    apps::set_use(path, *key);
    files::set_use(path, *key);
}

bool ranking_by_use() {
    return usage_store::rank_by_use();
}

std::expected<void, std::string> set_ranking_by_use(bool on) {
    auto done = usage_store::set_rank_by_use(on);
    if (done && !on) {
        apps::clear_uses();
        files::clear_uses();
    }
    return done;
}

} // namespace brumeta::launcher::uses
