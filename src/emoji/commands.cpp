#include "emoji/commands.hpp"

#include <array>

#include "emoji/module.hpp"
#include "emoji/ranking.hpp"
#include "emoji/usage_store.hpp"
#include "paste/paste.hpp"
#include "windows/panels.hpp"

namespace brumeta::emoji::commands {

command::Result search(const command::Reader& args) {
    auto query = args.string("query");
    if (!query) {
        return std::unexpected(query.error());
    }
    command::Json out = command::Json::array();
    const auto counts = usage_store::use_counts();
    const auto count_of = [&counts](std::string_view symbol) -> std::int64_t {
        auto it = counts.find(symbol);
        return it != counts.end() ? it->second : 0;
    };
    for (const auto& result : emoji::search(*query, count_of)) {
        command::Json row = command::Json::object();
        row["emoji"] = result.emoji;
        row["use_count"] = result.use_count;
        out.push_back(std::move(row));
    }
    return out;
}

command::Result insert(const command::Reader& args) {
    auto symbol = args.string("emoji");
    if (!symbol) {
        return std::unexpected(symbol.error());
    }
    windows::hide_panel(*module().panel);
    if (auto recorded = usage_store::record_use(*symbol); !recorded) {
        return std::unexpected(recorded.error());
    }
    paste::paste_text(*symbol);
    return command::Json(nullptr);
}

std::span<const command::Row> rows() {
    static constexpr std::array table{
        command::Row{"emoji_search", search},
        command::Row{"emoji_insert", insert},
    };
    return table;
}

} // namespace brumeta::emoji::commands
