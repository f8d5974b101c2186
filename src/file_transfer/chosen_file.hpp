// Export to a file the person chooses, and import from one in two steps: a preview that reads
// the file and counts what it would change, then the writing of that preview. The snippets and
// the window layouts travel this way, each with its own file form and store.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace brumeta::file_transfer {

using Json = nlohmann::ordered_json;

// What an import does to the stored entries, matched by name.
struct Counts {
    int added = 0;
    int changed = 0;
    int unchanged = 0;
};

// {"new", "changed", "unchanged"}
Json counts_json(const Counts& counts);

// The text of a file and how many entries it holds.
struct Contents {
    std::string text;
    std::size_t count = 0;
};

// Asks where to save; null when the person cancels, else writes `contents()` (beside the target,
// then renamed over it) and answers {"path", "count"}.
std::expected<Json, std::string>
export_to_chosen_file(const std::string& title, const std::string& suggested_name,
                      const std::function<std::expected<Contents, std::string>()>& contents);

struct ChosenText {
    std::filesystem::path path;
    std::string text;
};

// Asks which file to read; nothing when the person cancels. `kind` names the file in the message
// for one too large ("file di snippet").
std::expected<std::optional<ChosenText>, std::string> read_chosen_file(const std::string& title,
                                                                       std::string_view kind);

// Entries read from a file and counted, waiting for the person to confirm.
template <typename Entries>
class PendingImport {
  public:
    void hold(Entries entries) {
        std::scoped_lock lock(mutex_);
        entries_ = std::move(entries);
    }
    std::optional<Entries> take() {
        std::scoped_lock lock(mutex_);
        return std::exchange(entries_, std::nullopt);
    }
    void forget() { take(); }

  private:
    std::mutex mutex_;
    std::optional<Entries> entries_;
};

// What an import needs to know of its kind of entries.
template <typename Entries>
struct ImportKind {
    std::string title;             // of the dialog
    std::string_view kind;         // "file di snippet"
    std::string_view none_waiting; // the message when nothing waits to be written
    std::function<std::expected<Entries, std::string>(std::string_view text)> parse;
    std::function<std::expected<Counts, std::string>(const Entries&)> count;
    std::function<std::expected<void, std::string>(const Entries&)> store; // in one transaction
};

// Asks which file to read; null when the person cancels, else {"path", "new", "changed",
// "unchanged"}. Nothing is written; the read entries wait for `import_previewed`. A file that
// cannot be read gives a message naming the file and the line ("snippet.txt, riga 4: …").
template <typename Entries>
std::expected<Json, std::string> preview_chosen_file(PendingImport<Entries>& pending,
                                                     const ImportKind<Entries>& kind) {
    auto chosen = read_chosen_file(kind.title, kind.kind);
    if (chosen && !*chosen) {
        return Json(nullptr); // cancelled: a preview waiting before still waits
    }
    pending.forget();
    if (!chosen) {
        return std::unexpected(chosen.error());
    }
    auto entries = kind.parse((*chosen)->text);
    if (!entries) {
        return std::unexpected((*chosen)->path.filename().string() + ", " + entries.error());
    }
    auto counts = kind.count(*entries);
    if (!counts) {
        return std::unexpected(counts.error());
    }
    pending.hold(std::move(*entries));
    Json out{{"path", (*chosen)->path.string()}};
    out.update(counts_json(*counts));
    return out;
}

// Writes the entries of the last preview (new ones created, changed ones replaced, nothing
// deleted) and answers the counts; fails when there is no preview waiting.
template <typename Entries>
std::expected<Json, std::string> import_previewed(PendingImport<Entries>& pending,
                                                  const ImportKind<Entries>& kind) {
    auto entries = pending.take();
    if (!entries) {
        return std::unexpected(std::string(kind.none_waiting));
    }
    auto counts = kind.count(*entries);
    if (!counts) {
        return std::unexpected(counts.error());
    }
    if (auto stored = kind.store(*entries); !stored) {
        return std::unexpected(stored.error());
    }
    return counts_json(*counts);
}

} // namespace brumeta::file_transfer
