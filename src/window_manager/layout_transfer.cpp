#include "window_manager/layout_transfer.hpp"

#include <map>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include "file_transfer/chosen_file.hpp"
#include "window_manager/layout_file.hpp"
#include "window_manager/layouts.hpp"

namespace brumeta::window_manager::layout_transfer {
namespace {

namespace shared = brumeta::file_transfer;
using Entries = std::vector<layout_file::Layout>;

shared::PendingImport<Entries>& PENDING() {
    static auto& p = *new shared::PendingImport<Entries>;
    return p;
}

// Each entry's saved form when it differs from the newest stored layout of its name (or there
// is none), else nothing.
std::expected<std::vector<std::optional<std::string>>, std::string> differences(const Entries& entries,
                                                                                shared::Counts& counts) {
    auto stored = layouts::stored();
    if (!stored) {
        return std::unexpected(stored.error());
    }
    // Oldest first, so the newest of a name is the one kept.
    std::map<std::string, std::string, std::less<>> by_name;
    for (auto& s : *stored) {
        by_name.insert_or_assign(std::move(s.name), std::move(s.layout_json));
    }
    std::vector<std::optional<std::string>> out;
    out.reserve(entries.size());
    for (const auto& e : entries) {
        const auto it = by_name.find(e.name);
        if (it == by_name.end()) {
            ++counts.added;
        } else if (layout_from_json_text(it->second) != e.windows) {
            ++counts.changed;
        } else {
            ++counts.unchanged;
            out.emplace_back();
            continue;
        }
        out.emplace_back(layout_to_json_text(e.windows));
    }
    return out;
}

std::expected<shared::Counts, std::string> count(const Entries& entries) {
    shared::Counts counts;
    if (auto read = differences(entries, counts); !read) {
        return std::unexpected(read.error());
    }
    return counts;
}

// Only new and changed layouts are written: an unchanged one keeps its row as it is.
std::expected<void, std::string> store(const Entries& entries) {
    shared::Counts counts;
    auto changed = differences(entries, counts);
    if (!changed) {
        return std::unexpected(changed.error());
    }
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (auto& json = (*changed)[i]) {
            rows.emplace_back(entries[i].name, std::move(*json));
        }
    }
    return layouts::put_all(rows);
}

const shared::ImportKind<Entries>& KIND() {
    static const shared::ImportKind<Entries> kind{
        .title = "Importa layout",
        .kind = "file di layout",
        .none_waiting = "nessun file di layout in attesa di importazione",
        .parse = layout_file::read,
        .count = count,
        .store = store,
    };
    return kind;
}

} // namespace

std::expected<Json, std::string> export_to_chosen_file() {
    return shared::export_to_chosen_file(
        "Esporta layout", "layout.txt", []() -> std::expected<shared::Contents, std::string> {
            auto stored = layouts::stored();
            if (!stored) {
                return std::unexpected(stored.error());
            }
            // Newest first, as listed: the newest of a name keeps it in the file, the one an
            // import of that name replaces.
            Entries entries;
            for (auto& s : *stored | std::views::reverse) {
                auto windows = layout_from_json_text(s.layout_json);
                if (!windows) {
                    return std::unexpected("il layout \"" + s.name +
                                           "\" salvato non è leggibile: " + windows.error());
                }
                entries.push_back({.name = std::move(s.name), .windows = std::move(*windows)});
            }
            auto text = layout_file::write(entries);
            if (!text) {
                return std::unexpected(text.error());
            }
            return shared::Contents{.text = std::move(*text), .count = entries.size()};
        });
}

std::expected<Json, std::string> preview_chosen_file() {
    return shared::preview_chosen_file(PENDING(), KIND());
}

std::expected<Json, std::string> import_previewed() {
    return shared::import_previewed(PENDING(), KIND());
}

void forget_preview() {
    PENDING().forget();
}

} // namespace brumeta::window_manager::layout_transfer
