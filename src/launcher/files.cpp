// The walk uses opendir/readdir directly: the entry type from readdir saves a stat per entry.
// One path buffer grows and shrinks with the walk, so listing an entry copies bytes but
// allocates nothing of its own. A walk takes the home folder it is asked for at that moment;
// the module's walks run on a thread of their own, one at a time, and their listing is swapped
// in on the UI loop unless a newer walk was asked for meanwhile.
#include "launcher/files.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "launcher/ranking.hpp"
#include "launcher/usage_store.hpp"
#include "platform/shell.hpp"
#include "text/unicode_text.hpp"

namespace brumeta::launcher::files {
namespace {

struct Index {
    std::mutex mutex;
    Listing listing;
    ranking::Ranker ranker; // over the listing's folded names
};

Index& INDEX() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& index = *new Index;
    return index;
}

// The walks asked for, by number: only the newest one asked for may fill the index.
struct Walks {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t asked = 0;
    std::uint64_t settled = 0;            // the newest one that ended (in the index, or nothing to do)
    std::optional<std::string> next_root; // for the walking thread, the newest request only
    std::uint64_t next_number = 0;
    bool walking = false;
};

Walks& WALKS() {
    // Never destroyed: a walk may still run while the process exits.
    static auto& w = *new Walks;
    return w;
}

std::uint64_t ask_walk() {
    auto& w = WALKS();
    std::scoped_lock lock(w.mutex);
    return ++w.asked;
}

// Records that walk `number` is over; true when it is still the newest, so its result counts.
bool settle(std::uint64_t number) {
    auto& w = WALKS();
    std::scoped_lock lock(w.mutex);
    if (number != w.asked) {
        return false; // a newer walk was asked for: its listing is the one wanted
    }
    w.settled = number;
    w.changed.notify_all();
    return true;
}

constexpr std::array<std::string_view, 11> skipped{
    ".git",   "dist",   ".npm",    "build",   ".cache",       "target",
    ".Trash", ".cargo", "Library", ".rustup", "node_modules",
};

bool is_skipped(std::string_view name) {
    for (const auto s : skipped) {
        if (s == name) {
            return true;
        }
    }
    return false;
}

bool is_directory(const std::string& path, unsigned char type) {
    if (type == DT_DIR) {
        return true;
    }
    if (type != DT_LNK && type != DT_UNKNOWN) {
        return false;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool has_invalid_utf8(std::string_view s) {
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return text::valid_utf8(s) != s;
        }
    }
    return false;
}

class Walk {
  public:
    explicit Walk(Listing& out) : out_(out) {}

    // `path` holds the folder's path; `repaired` is true when it is not valid UTF-8.
    void folder(std::string& path, int depth, bool repaired) {
        if (depth > max_depth || out_.size() >= max_entries) {
            return;
        }
        DIR* dir = ::opendir(path.c_str());
        if (dir == nullptr) {
            return;
        }
        if (path.empty() || path.back() != '/') {
            path.push_back('/');
        }
        const std::size_t folder_size = path.size();
        while (const dirent* entry = ::readdir(dir)) {
            if (out_.size() >= max_entries) {
                continue;
            }
            const std::string_view name(entry->d_name);
            if (name.empty() || name.front() == '.' || is_skipped(name)) {
                continue;
            }
            path.resize(folder_size);
            path += name;
            const bool dir_entry = is_directory(path, entry->d_type);
            const bool invalid = repaired || has_invalid_utf8(name);
            if (invalid) {
                const std::string valid_name = text::valid_utf8(name);
                out_.add(text::valid_utf8(path), valid_name.size(), dir_entry);
            } else {
                out_.add(path, name.size(), dir_entry);
            }
            if (dir_entry) {
                folder(path, depth + 1, invalid);
            }
        }
        path.resize(folder_size);
        ::closedir(dir);
    }

  private:
    Listing& out_;
};

// The listing's names in a ranker, with the frecency of the paths that have one.
ranking::Ranker ranker_for(const Listing& listing, const usage_store::Keys& keys) {
    std::vector<std::string_view> names;
    names.reserve(listing.size());
    for (std::size_t i = 0; i < listing.size(); ++i) {
        names.push_back(listing.folded_name(i));
    }
    ranking::Ranker ranker(names);
    if (!keys.empty()) {
        std::vector<ranking::Use> uses;
        for (std::size_t i = 0; i < listing.size(); ++i) {
            if (const auto key = keys.find(listing.path(i)); key != keys.end()) {
                uses.push_back({static_cast<std::uint32_t>(i), key->second});
            }
        }
        ranker.set_uses(uses);
    }
    return ranker;
}

} // namespace

char* Listing::room_for(std::size_t size) {
    if (size > block_left_) {
        const std::size_t block = std::max(size, block_size);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(block));
        block_next_ = blocks_.back().get();
        block_left_ = block;
    }
    char* at = block_next_;
    block_next_ += size;
    block_left_ -= size;
    return at;
}

void Listing::add(std::string_view path, std::size_t name_size, bool is_dir) {
    const std::string_view name = path.substr(path.size() - name_size);
    std::string non_ascii;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            non_ascii = text::fold(name);
            break;
        }
    }
    const std::size_t folded_size = non_ascii.empty() ? name_size : non_ascii.size();
    char* at = room_for(path.size() + folded_size);
    // Texts of known length, not C strings: nothing here is read up to a terminator.
    std::copy(path.begin(), path.end(), at);
    char* folded = at + path.size();
    if (non_ascii.empty()) {
        for (const char c : name) {
            *folded++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    } else {
        std::copy(non_ascii.begin(), non_ascii.end(), folded);
    }
    slots_.push_back({at, static_cast<std::uint32_t>(path.size()), static_cast<std::uint32_t>(name_size),
                      static_cast<std::uint32_t>(folded_size), is_dir});
}

FileEntry Listing::entry(std::size_t i) const {
    const Slot& s = slots_[i];
    const std::string_view path(s.path, s.path_size);
    return {.name = std::string(path.substr(s.path_size - s.name_size)),
            .path = std::string(path),
            .is_dir = s.is_dir};
}

std::string_view Listing::folded_name(std::size_t i) const {
    const Slot& s = slots_[i];
    return {s.path + s.path_size, s.folded_size};
}

std::string_view Listing::path(std::size_t i) const {
    const Slot& s = slots_[i];
    return {s.path, s.path_size};
}

std::vector<FileEntry> Listing::entries() const {
    std::vector<FileEntry> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        out.push_back(entry(i));
    }
    return out;
}

Listing list_folder(const std::string& folder) {
    Listing listing;
    listing.reserve(max_entries);
    std::string path = folder;
    path.reserve(4096);
    Walk(listing).folder(path, 0, has_invalid_utf8(folder));
    return listing;
}

namespace {

// The home folder now, when it can be walked.
std::optional<std::string> home_now() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || has_invalid_utf8(home)) {
        return std::nullopt;
    }
    return std::string(home);
}

// Puts the listing of walk `number` in the index, unless a newer walk was asked for meanwhile.
void install(std::uint64_t number, Listing listing, ranking::Ranker ranker) {
    auto& index = INDEX();
    {
        // Under the index's lock, so that a walk asked for later cannot settle in between.
        std::scoped_lock lock(index.mutex);
        if (!settle(number)) {
            return;
        }
        std::swap(index.listing, listing);
        std::swap(index.ranker, ranker);
    }
    // The old listing is freed here, after the lock.
}

// The walking thread: takes the newest request until there is none.
void walk_requests() {
    auto& w = WALKS();
    for (;;) {
        std::string root;
        std::uint64_t number = 0;
        {
            std::scoped_lock lock(w.mutex);
            if (!w.next_root) {
                w.walking = false;
                w.changed.notify_all();
                return;
            }
            root = std::move(*w.next_root);
            w.next_root.reset();
            number = w.next_number;
        }
        try {
            auto listing = std::make_shared<Listing>(list_folder(root));
            auto ranker = std::make_shared<ranking::Ranker>(ranker_for(*listing, usage_store::keys()));
            platform::shell::post(
                [number, listing, ranker] { install(number, std::move(*listing), std::move(*ranker)); });
        } catch (const std::exception& e) {
            std::fprintf(stderr, "[brumeta] indice dei file del launcher non aggiornato: %s\n", e.what());
            std::fflush(stderr);
            settle(number);
        }
    }
}

} // namespace

void reindex() {
    const std::uint64_t number = ask_walk();
    const auto home = home_now();
    if (!home) {
        settle(number); // the index stays as it was
        return;
    }
    Listing listing = list_folder(*home);
    ranking::Ranker ranker = ranker_for(listing, usage_store::keys());
    install(number, std::move(listing), std::move(ranker));
}

void reindex_in_background() {
    const std::uint64_t number = ask_walk();
    auto home = home_now();
    if (!home) {
        settle(number);
        return;
    }
    auto& w = WALKS();
    std::scoped_lock lock(w.mutex);
    w.next_root = std::move(*home);
    w.next_number = number;
    if (!w.walking) {
        w.walking = true;
        std::thread(walk_requests).detach();
    }
}

bool wait_for_index(std::chrono::milliseconds timeout) {
    auto& w = WALKS();
    std::unique_lock lock(w.mutex);
    return w.changed.wait_for(lock, timeout, [&w] { return w.settled == w.asked; });
}

std::vector<FileEntry> search(std::string_view query) {
    const std::string needle = text::fold(query);
    std::vector<FileEntry> out;
    auto& index = INDEX();
    std::scoped_lock lock(index.mutex);
    for (const auto i : index.ranker.best(needle, max_results)) {
        out.push_back(index.listing.entry(i));
    }
    return out;
}

void set_use(std::string_view path, double key) {
    auto& index = INDEX();
    std::scoped_lock lock(index.mutex);
    for (std::size_t i = 0; i < index.listing.size(); ++i) {
        if (index.listing.path(i) == path) {
            index.ranker.set_use({static_cast<std::uint32_t>(i), key});
        }
    }
}

void clear_uses() {
    auto& index = INDEX();
    std::scoped_lock lock(index.mutex);
    index.ranker.clear_uses();
}

void reset_for_tests() {
    // A walk still running is superseded, and let end before the index is emptied.
    ask_walk();
    {
        auto& w = WALKS();
        std::unique_lock lock(w.mutex);
        w.next_root.reset();
        w.settled = w.asked;
        w.changed.wait_for(lock, std::chrono::seconds(30), [&w] { return !w.walking; });
    }
    Listing empty;
    ranking::Ranker none;
    auto& index = INDEX();
    std::scoped_lock lock(index.mutex);
    std::swap(index.listing, empty);
    std::swap(index.ranker, none);
}

} // namespace brumeta::launcher::files
