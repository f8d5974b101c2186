// Whole-name and prefix matches are one range of the alphabetical order, found by bisection,
// so a query that many names start with costs a few comparisons; word and inside matches need
// a scan of every name, as a plain "contains" search without a match does.
#include "launcher/ranking.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace brumeta::launcher::ranking {
namespace {

bool is_separator(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
        return false;
    }
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
}

struct Hit {
    Match match;
    double key;
    std::uint32_t entry;
};

} // namespace

Match match(std::string_view name, std::string_view query) {
    auto at = name.find(query);
    if (at == std::string_view::npos) {
        return Match::none;
    }
    if (at == 0) {
        return name.size() == query.size() ? Match::whole : Match::prefix;
    }
    for (; at != std::string_view::npos; at = name.find(query, at + 1)) {
        if (is_separator(name[at - 1])) {
            return Match::word;
        }
    }
    return Match::inside;
}

double add_use(std::optional<double> key, double seconds) {
    const double use = seconds / half_life_seconds;
    if (!key) {
        return use;
    }
    // log2(2^a + 2^b) without leaving the range of a double.
    const double high = std::max(*key, use);
    const double low = std::min(*key, use);
    return high + std::log2(1.0 + std::exp2(low - high));
}

Ranker::Ranker(std::vector<std::string_view> names)
    : names_(std::move(names)), alphabetical_(names_.size()), used_(names_.size(), false) {
    for (std::uint32_t i = 0; i < alphabetical_.size(); ++i) {
        alphabetical_[i] = i;
    }
    std::ranges::stable_sort(alphabetical_,
                             [this](std::uint32_t a, std::uint32_t b) { return names_[a] < names_[b]; });
}

void Ranker::set_use(Use use) {
    if (use.entry >= names_.size()) {
        return;
    }
    if (used_[use.entry]) {
        std::ranges::find(uses_, use.entry, &Use::entry)->key = use.key;
        return;
    }
    used_[use.entry] = true;
    uses_.push_back(use);
}

void Ranker::clear_uses() {
    for (const auto& use : uses_) {
        used_[use.entry] = false;
    }
    uses_.clear();
}

std::vector<std::uint32_t> Ranker::best(std::string_view query, std::size_t limit) const {
    std::vector<std::uint32_t> out;
    if (query.empty() || limit == 0) {
        return out;
    }
    // Entries with uses go first within their kind of match, most frecent first.
    std::vector<Hit> used;
    for (const auto& use : uses_) {
        const Match m = match(names_[use.entry], query);
        if (m != Match::none) {
            used.push_back({m, use.key, use.entry});
        }
    }
    std::ranges::sort(used, [this](const Hit& a, const Hit& b) {
        return std::tuple(a.match, -a.key, names_[a.entry], a.entry) <
               std::tuple(b.match, -b.key, names_[b.entry], b.entry);
    });
    const auto take_used = [&](Match m) {
        for (const auto& hit : used) {
            if (hit.match == m && out.size() < limit) {
                out.push_back(hit.entry);
            }
        }
    };
    const auto take = [&](std::uint32_t entry) {
        if (!used_[entry] && out.size() < limit) {
            out.push_back(entry);
        }
    };

    auto it =
        std::ranges::lower_bound(alphabetical_, query, {}, [this](std::uint32_t e) { return names_[e]; });
    const auto end = alphabetical_.end();
    take_used(Match::whole);
    for (; it != end && names_[*it] == query && out.size() < limit; ++it) {
        take(*it);
    }
    // The whole-name matches that did not fit are passed over with the prefix ones.
    take_used(Match::prefix);
    for (; it != end && names_[*it].starts_with(query) && out.size() < limit; ++it) {
        if (names_[*it].size() != query.size()) {
            take(*it);
        }
    }
    if (out.size() == limit) {
        return out;
    }

    const std::size_t room = limit - out.size();
    std::vector<std::uint32_t> words;
    std::vector<std::uint32_t> insides;
    for (const std::uint32_t e : alphabetical_) {
        if (used_[e]) {
            continue;
        }
        const Match m = match(names_[e], query);
        if (m == Match::word) {
            words.push_back(e);
            if (words.size() == room) {
                break;
            }
        } else if (m == Match::inside && insides.size() < room) {
            insides.push_back(e);
        }
    }
    take_used(Match::word);
    for (const auto e : words) {
        take(e);
    }
    take_used(Match::inside);
    for (const auto e : insides) {
        take(e);
    }
    return out;
}

} // namespace brumeta::launcher::ranking
