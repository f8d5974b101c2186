#include "launcher/commands.hpp"

#include <array>

#include "launcher/apps.hpp"
#include "launcher/files.hpp"
#include "launcher/module.hpp"
#include "launcher/search.hpp"
#include "launcher/uses.hpp"

namespace brumeta::launcher::commands {

command::Result get_hotkey_label(const command::Reader& /*args*/) {
    return command::Json(active_hotkey_label());
}

command::Result search(const command::Reader& args) {
    auto query = args.string("query");
    if (!query) {
        return std::unexpected(query.error());
    }
    return launcher::search(*query);
}

command::Result open(const command::Reader& args) {
    auto path = args.string("path");
    if (!path) {
        return std::unexpected(path.error());
    }
    auto opened = apps::open(*path);
    if (opened) {
        uses::record_open(*path);
    }
    return command::null_or(opened);
}

command::Result get_rank_by_use(const command::Reader& /*args*/) {
    return command::Json(uses::ranking_by_use());
}

command::Result set_rank_by_use(const command::Reader& args) {
    auto value = args.boolean("value");
    if (!value) {
        return std::unexpected(value.error());
    }
    return command::null_or(uses::set_ranking_by_use(*value));
}

command::Result reindex(const command::Reader& /*args*/) {
    reindex_all();
    return command::Json(nullptr);
}

std::span<const command::Row> rows() {
    static constexpr std::array table{
        command::Row{"launcher_get_hotkey_label", get_hotkey_label},
        command::Row{"launcher_search", search},
        command::Row{"launcher_open", open},
        command::Row{"launcher_get_rank_by_use", get_rank_by_use},
        command::Row{"launcher_set_rank_by_use", set_rank_by_use},
        command::Row{.name = "launcher_reindex", .run = reindex, .runs = command::Runs::off_ui_loop},
    };
    return table;
}

} // namespace brumeta::launcher::commands
