#include "emoji/table.hpp"

#include <array>

namespace brumeta::emoji {
namespace {

constexpr std::array<Entry, 31> entries{{
    {"\U0001F600", "sorriso felice happy smile"},
    {"\U0001F602", "risata lacrime joy laugh"},
    {"\U0001F60D", "cuori occhi love innamorato"},
    {"\U0001F44D", "pollice su ok like"},
    {"\U0001F44E", "pollice giu dislike"},
    {"\U0001F64F", "grazie preghiera please thanks"},
    {"\U0001F389", "festa party celebrazione"},
    {"\U0001F525", "fuoco fire top"},
    {"\u2705", "check fatto done ok"},
    {"\u274C", "errore no cross"},
    {"\u26A0\uFE0F", "attenzione warning"},
    {"\U0001F4A1", "idea lampadina"},
    {"\U0001F680", "razzo rocket lancio"},
    {"\u2764\uFE0F", "cuore rosso love heart"},
    {"\U0001F622", "triste sad cry"},
    {"\U0001F621", "arrabbiato angry"},
    {"\U0001F914", "pensieroso thinking hmm"},
    {"\U0001F440", "occhi eyes guarda"},
    {"\U0001F64C", "mani alzate yay"},
    {"\U0001F4AA", "forza muscolo strong"},
    {"\u2B50", "stella star"},
    {"\U0001F4CC", "pin fissa"},
    {"\U0001F4CE", "graffetta clip allegato"},
    {"\U0001F4DD", "nota memo appunto"},
    {"\U0001F5D3\uFE0F", "calendario data"},
    {"\u23F0", "sveglia tempo reminder"},
    {"\u2192", "freccia destra arrow"},
    {"\u2713", "spunta check"},
    {"\u00D7", "per moltiplica times"},
    {"\u20AC", "euro valuta"},
    {"\u00A7", "paragrafo section"},
}};

} // namespace

std::span<const Entry> table() {
    return entries;
}

} // namespace brumeta::emoji
