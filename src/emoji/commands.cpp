#include "emoji/commands.hpp"

#include <chrono>

#include "emoji/module.hpp"
#include "emoji/paste.hpp"
#include "emoji/ranking.hpp"
#include "emoji/usage_store.hpp"
#include "platform/shell.hpp"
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
    // Lets the application that had the focus before the panel take it back; the main loop
    // goes on meanwhile, so the panel's window really goes away before the paste.
    platform::shell::post_after(std::chrono::milliseconds(80), [text = *symbol] { paste_text(text); });
    return command::Json(nullptr);
}

} // namespace brumeta::emoji::commands
