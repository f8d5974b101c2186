#include "snippets/commands.hpp"

#include <array>

#include "snippets/expansion.hpp"
#include "snippets/store.hpp"

namespace brumeta::snippets::commands {

command::Result list(const command::Reader& /*args*/) {
    auto all = store::list();
    if (!all) {
        return std::unexpected(all.error());
    }
    auto out = command::Json::array();
    for (const auto& s : *all) {
        out.push_back(store::to_json(s));
    }
    return out;
}

command::Result create(const command::Reader& args) {
    auto input = args.object("input");
    if (!input) {
        return std::unexpected(input.error());
    }
    const command::Reader fields(args.command(), *input);
    auto trigger = fields.string("trigger");
    if (!trigger) {
        return std::unexpected(trigger.error());
    }
    auto content = fields.string("content");
    if (!content) {
        return std::unexpected(content.error());
    }
    return command::null_or(store::create(*trigger, *content));
}

command::Result delete_snippet(const command::Reader& args) {
    auto id = args.integer("id");
    if (!id) {
        return std::unexpected(id.error());
    }
    return command::null_or(store::delete_snippet(*id));
}

command::Result is_paused(const command::Reader& /*args*/) {
    return command::Json(expansion::is_paused());
}

std::span<const command::Row> rows() {
    static constexpr std::array table{
        command::Row{"snippets_list", list},
        command::Row{"snippets_create", create},
        command::Row{"snippets_delete", delete_snippet},
        command::Row{"snippets_is_paused", is_paused},
    };
    return table;
}

} // namespace brumeta::snippets::commands
