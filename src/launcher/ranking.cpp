// The names live in one text in alphabetical order. Whole-name and prefix matches are one
// range of it, found by bisection, so a query that many names start with costs a few
// comparisons. Word and inside matches come from searching that text front to back: the
// names are met in alphabetical order, so the search stops once the best are found, and a
// small filter of the bytes that begin words tells when no word can match, so that a query
// found inside many names stops after the first few of them.
#include "launcher/ranking.hpp"

#include <algorithm>
#include <array>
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
    std::uint32_t position;
    std::uint32_t entry;
};

constexpr unsigned filter_bits_log2 = 18;
constexpr std::size_t filter_prefix = 3;

// The bit of the filter for the first bytes (at most `filter_prefix`) of a word.
std::size_t filter_bit(std::string_view start) {
    std::uint32_t h = static_cast<std::uint32_t>(start.size());
    for (const char c : start) {
        h = h * 131U + static_cast<unsigned char>(c);
    }
    return (h * 2654435761U) >> (32U - filter_bits_log2);
}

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

Ranker::Ranker(const std::vector<std::string_view>& names)
    : alphabetical_(names.size()), position_(names.size()),
      word_starts_((std::size_t{1} << filter_bits_log2) / 64), used_(names.size(), false) {
    for (std::uint32_t i = 0; i < alphabetical_.size(); ++i) {
        alphabetical_[i] = i;
    }
    std::ranges::stable_sort(alphabetical_,
                             [&](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
    std::size_t size = 0;
    for (const auto name : names) {
        size += name.size() + 1;
    }
    text_.reserve(size);
    starts_.reserve(names.size() + 1);
    for (std::uint32_t p = 0; p < alphabetical_.size(); ++p) {
        const std::string_view name = names[alphabetical_[p]];
        position_[alphabetical_[p]] = p;
        starts_.push_back(text_.size());
        text_.append(name);
        text_.push_back('\0');
        for (std::size_t at = 1; at < name.size(); ++at) {
            if (!is_separator(name[at - 1])) {
                continue;
            }
            for (std::size_t n = 1; n <= filter_prefix && at + n <= name.size(); ++n) {
                const std::size_t bit = filter_bit(name.substr(at, n));
                word_starts_[bit / 64] |= std::uint64_t{1} << (bit % 64);
            }
        }
    }
    starts_.push_back(text_.size());
}

std::string_view Ranker::name_at(std::size_t position) const {
    return {text_.data() + starts_[position], starts_[position + 1] - starts_[position] - 1};
}

bool Ranker::may_start_word(std::string_view query) const {
    const std::size_t bit = filter_bit(query.substr(0, filter_prefix));
    return (word_starts_[bit / 64] >> (bit % 64) & 1U) != 0;
}

bool Ranker::before(const Use& a, const Use& b) const {
    return a.key > b.key || (a.key == b.key && position_[a.entry] < position_[b.entry]);
}

void Ranker::set_use(Use use) {
    if (use.entry >= position_.size()) {
        return;
    }
    if (used_[use.entry]) {
        uses_.erase(std::ranges::find(uses_, use.entry, &Use::entry));
    }
    used_[use.entry] = true;
    uses_.insert(
        std::ranges::upper_bound(uses_, use, [this](const Use& a, const Use& b) { return before(a, b); }),
        use);
}

void Ranker::set_uses(const std::vector<Use>& uses) {
    for (const auto& use : uses) {
        if (use.entry >= position_.size()) {
            continue;
        }
        if (used_[use.entry]) {
            std::ranges::find(uses_, use.entry, &Use::entry)->key = use.key;
        } else {
            used_[use.entry] = true;
            uses_.push_back(use);
        }
    }
    std::ranges::sort(uses_, [this](const Use& a, const Use& b) { return before(a, b); });
}

void Ranker::clear_uses() {
    for (const auto& use : uses_) {
        used_[use.entry] = false;
    }
    uses_.clear();
}

std::vector<std::uint32_t> Ranker::best(std::string_view query, std::size_t limit) const {
    std::vector<std::uint32_t> out;
    if (query.empty() || limit == 0 || alphabetical_.empty()) {
        return out;
    }
    // Entries with uses go first within their kind of match, most frecent first; only the best
    // `limit` of them can be shown. Met most frecent first, an entry can only pass those met
    // before it with a better kind of match, so once `limit` of them match as well as `cap`,
    // the rest need a better match than that, which a plain comparison tells.
    std::vector<Hit> used;
    std::array<std::size_t, 4> by_kind{};
    Match cap = Match::none;
    const bool words_possible = may_start_word(query);
    for (const auto& use : uses_) {
        if (cap == Match::whole) {
            break;
        }
        const std::uint32_t p = position_[use.entry];
        const std::string_view name = name_at(p);
        Match m = Match::none;
        if (cap == Match::prefix) {
            m = name == query ? Match::whole : Match::none;
        } else if (cap == Match::word || (cap == Match::inside && !words_possible)) {
            m = name.starts_with(query) ? (name.size() == query.size() ? Match::whole : Match::prefix)
                                        : Match::none;
        } else {
            m = match(name, query);
            m = m < cap ? m : Match::none;
        }
        if (m == Match::none) {
            continue;
        }
        used.push_back({m, use.key, p, use.entry});
        std::size_t as_good = 0;
        for (std::size_t k = 0; k < by_kind.size(); ++k) {
            by_kind[k] += k == static_cast<std::size_t>(m) ? 1 : 0;
            as_good += by_kind[k];
            if (as_good >= limit) {
                cap = std::min(cap, static_cast<Match>(k));
                break;
            }
        }
    }
    const auto better = [](const Hit& a, const Hit& b) {
        return std::tuple(a.match, -a.key, a.position) < std::tuple(b.match, -b.key, b.position);
    };
    const auto shown = std::min(limit, used.size());
    std::partial_sort(used.begin(), used.begin() + static_cast<std::ptrdiff_t>(shown), used.end(), better);
    used.resize(shown);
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

    const std::size_t count = alphabetical_.size();
    std::size_t p = 0;
    for (std::size_t n = count; n > 0;) {
        const std::size_t half = n / 2;
        if (name_at(p + half) < query) {
            p += half + 1;
            n -= half + 1;
        } else {
            n = half;
        }
    }
    take_used(Match::whole);
    for (; p < count && name_at(p) == query && out.size() < limit; ++p) {
        take(alphabetical_[p]);
    }
    // The whole-name matches that did not fit are passed over with the prefix ones.
    take_used(Match::prefix);
    for (; p < count && name_at(p).starts_with(query) && out.size() < limit; ++p) {
        if (name_at(p).size() != query.size()) {
            take(alphabetical_[p]);
        }
    }
    if (out.size() == limit) {
        return out;
    }

    const std::size_t room = limit - out.size();
    std::vector<std::uint32_t> words;
    std::vector<std::uint32_t> insides;
    for (std::size_t from = 0; words.size() < room && (words_possible || insides.size() < room);) {
        const std::size_t at = text_.find(query, from);
        if (at == std::string::npos) {
            break;
        }
        const auto next = std::ranges::upper_bound(starts_, at);
        const auto position = static_cast<std::size_t>(next - starts_.begin()) - 1;
        from = *next;
        // A find that runs over the end of its name is no match of that name.
        const std::uint32_t e = alphabetical_[position];
        if (at + query.size() >= *next || used_[e]) {
            continue;
        }
        const Match m = match(name_at(position), query);
        if (m == Match::word) {
            words.push_back(e);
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
