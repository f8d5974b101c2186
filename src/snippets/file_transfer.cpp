#include "snippets/file_transfer.hpp"

#include <map>
#include <utility>
#include <vector>

#include "file_transfer/chosen_file.hpp"
#include "snippets/snippet_file.hpp"
#include "snippets/store.hpp"

namespace brumeta::snippets::file_transfer {
namespace {

namespace shared = brumeta::file_transfer;
using Entries = std::vector<snippet_file::Entry>;

shared::PendingImport<Entries>& PENDING() {
    static auto& p = *new shared::PendingImport<Entries>;
    return p;
}

std::expected<shared::Counts, std::string> count(const Entries& entries) {
    auto stored = store::list();
    if (!stored) {
        return std::unexpected(stored.error());
    }
    std::map<std::string, std::string, std::less<>> by_trigger;
    for (auto& s : *stored) {
        by_trigger.emplace(std::move(s.trigger), std::move(s.content));
    }
    shared::Counts c;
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

const shared::ImportKind<Entries>& KIND() {
    static const shared::ImportKind<Entries> kind{
        .title = "Importa snippet",
        .kind = "file di snippet",
        .none_waiting = "nessun file di snippet in attesa di importazione",
        .parse = snippet_file::read,
        .count = count,
        .store =
            [](const Entries& entries) {
                std::vector<std::pair<std::string, std::string>> rows;
                rows.reserve(entries.size());
                for (const auto& e : entries) {
                    rows.emplace_back(e.trigger, e.content);
                }
                return store::put_all(rows);
            },
    };
    return kind;
}

} // namespace

std::expected<Json, std::string> export_to_chosen_file() {
    return shared::export_to_chosen_file(
        "Esporta snippet", "snippet.txt", []() -> std::expected<shared::Contents, std::string> {
            auto stored = store::list();
            if (!stored) {
                return std::unexpected(stored.error());
            }
            Entries entries;
            for (auto& s : *stored) {
                entries.push_back({.trigger = std::move(s.trigger), .content = std::move(s.content)});
            }
            return shared::Contents{.text = snippet_file::write(entries), .count = entries.size()};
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

} // namespace brumeta::snippets::file_transfer
