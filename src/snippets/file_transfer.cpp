#include "snippets/file_transfer.hpp"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/file_chooser.hpp"
#include "snippets/snippet_file.hpp"
#include "snippets/store.hpp"

namespace brumeta::snippets::file_transfer {
namespace {

namespace fs = std::filesystem;

// A snippet file is text typed by a person; anything this large is not one.
constexpr std::uintmax_t max_file_bytes = std::uintmax_t{16} * 1024 * 1024;

struct Pending {
    std::mutex mutex;
    std::optional<std::vector<snippet_file::Entry>> entries;
};

Pending& PENDING() {
    static auto& p = *new Pending;
    return p;
}

std::expected<std::string, std::string> read_text(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        return std::unexpected(path.filename().string() + ": file non leggibile (" + ec.message() + ")");
    }
    if (size > max_file_bytes) {
        return std::unexpected(path.filename().string() +
                               ": file troppo grande per essere un file di snippet");
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        return std::unexpected(path.filename().string() + ": file non leggibile");
    }
    return text;
}

// Written beside the target and renamed over it, so a failure leaves the old file whole.
std::expected<void, std::string> write_text(const fs::path& path, const std::string& text) {
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return std::unexpected(path.string() + ": scrittura non riuscita");
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return std::unexpected(path.string() + ": scrittura non riuscita");
    }
    return {};
}

struct Counts {
    int added = 0;
    int changed = 0;
    int unchanged = 0;
};

std::expected<Counts, std::string> count(const std::vector<snippet_file::Entry>& entries) {
    auto stored = store::list();
    if (!stored) {
        return std::unexpected(stored.error());
    }
    std::map<std::string, std::string, std::less<>> by_trigger;
    for (auto& s : *stored) {
        by_trigger.emplace(std::move(s.trigger), std::move(s.content));
    }
    Counts c;
    for (const auto& e : entries) {
        const auto it = by_trigger.find(e.trigger);
        if (it == by_trigger.end()) {
            ++c.added;
        } else if (it->second != e.content) {
            ++c.changed;
        } else {
            ++c.unchanged;
        }
    }
    return c;
}

Json counts_json(const Counts& c) {
    return {{"new", c.added}, {"changed", c.changed}, {"unchanged", c.unchanged}};
}

} // namespace

std::expected<Json, std::string> export_to_chosen_file() {
    const auto path = platform::file_chooser::choose({.purpose = platform::file_chooser::Purpose::save,
                                                      .title = "Esporta snippet",
                                                      .suggested_name = "snippet.txt"});
    if (!path) {
        return Json(nullptr);
    }
    auto stored = store::list();
    if (!stored) {
        return std::unexpected(stored.error());
    }
    std::vector<snippet_file::Entry> entries;
    for (auto& s : *stored) {
        entries.push_back({.trigger = std::move(s.trigger), .content = std::move(s.content)});
    }
    if (auto written = write_text(*path, snippet_file::write(entries)); !written) {
        return std::unexpected(written.error());
    }
    return Json{{"path", path->string()}, {"count", entries.size()}};
}

std::expected<Json, std::string> preview_chosen_file() {
    const auto path = platform::file_chooser::choose(
        {.purpose = platform::file_chooser::Purpose::open, .title = "Importa snippet", .suggested_name = {}});
    if (!path) {
        return Json(nullptr);
    }
    forget_preview();
    auto text = read_text(*path);
    if (!text) {
        return std::unexpected(text.error());
    }
    auto entries = snippet_file::read(*text);
    if (!entries) {
        return std::unexpected(path->filename().string() + ", " + entries.error());
    }
    auto counts = count(*entries);
    if (!counts) {
        return std::unexpected(counts.error());
    }
    {
        auto& pending = PENDING();
        std::scoped_lock lock(pending.mutex);
        pending.entries = std::move(*entries);
    }
    Json out{{"path", path->string()}};
    out.update(counts_json(*counts));
    return out;
}

std::expected<Json, std::string> import_previewed() {
    std::vector<snippet_file::Entry> entries;
    {
        auto& pending = PENDING();
        std::scoped_lock lock(pending.mutex);
        if (!pending.entries) {
            return std::unexpected("nessun file di snippet in attesa di importazione");
        }
        entries = std::move(*pending.entries);
        pending.entries.reset();
    }
    auto counts = count(entries);
    if (!counts) {
        return std::unexpected(counts.error());
    }
    std::vector<std::pair<std::string, std::string>> rows;
    rows.reserve(entries.size());
    for (auto& e : entries) {
        rows.emplace_back(std::move(e.trigger), std::move(e.content));
    }
    if (auto put = store::put_all(rows); !put) {
        return std::unexpected(put.error());
    }
    return counts_json(*counts);
}

void forget_preview() {
    auto& pending = PENDING();
    std::scoped_lock lock(pending.mutex);
    pending.entries.reset();
}

} // namespace brumeta::snippets::file_transfer
