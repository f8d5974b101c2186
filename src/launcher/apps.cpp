#include "launcher/apps.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "launcher/name_index.hpp"
#include "launcher/usage_store.hpp"
#include "platform/applications.hpp"
#include "platform/workspace.hpp"
#include "text/unicode_text.hpp"

namespace brumeta::launcher::apps {
namespace {

NameIndex<AppEntry>& INDEX() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& index = *new NameIndex<AppEntry>;
    return index;
}

} // namespace

std::vector<AppEntry> ordered(std::vector<AppEntry> entries) {
    // std::string compares as unsigned bytes (char_traits<char>::compare uses memcmp).
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AppEntry& a, const AppEntry& b) { return a.name < b.name; });
    auto last = std::unique(entries.begin(), entries.end(),
                            [](const AppEntry& a, const AppEntry& b) { return a.name == b.name; });
    entries.erase(last, entries.end());
    return entries;
}

void reindex() {
    std::vector<AppEntry> entries;
    for (auto& app : platform::applications::installed()) {
        entries.push_back({.name = text::valid_utf8(app.name), .path = text::valid_utf8(app.path)});
    }
    INDEX().replace(ordered(std::move(entries)), usage_store::keys());
}

std::vector<AppEntry> search(std::string_view query) {
    return INDEX().search(query, max_results);
}

std::expected<void, std::string> open(const std::string& path) {
    // Checked here so that a stale result answers an error on every platform instead of a
    // handler that starts and silently finds nothing.
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        return std::unexpected("file inesistente: " + path);
    }
    return platform::workspace::open_path(path);
}

void set_use(std::string_view path, double key) {
    INDEX().set_use(path, key);
}

void clear_uses() {
    INDEX().clear_uses();
}

void reset_for_tests() {
    INDEX().replace({}, {});
}

} // namespace brumeta::launcher::apps
