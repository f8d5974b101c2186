#include "launcher/commands.hpp"

#include <array>

#include "launcher/apps.hpp"
#include "launcher/files.hpp"
#include "launcher/module.hpp"
#include "launcher/search.hpp"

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
    return command::null_or(apps::open(*path));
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
        command::Row{.name = "launcher_reindex", .run = reindex, .runs = command::Runs::off_ui_loop},
    };
    return table;
}

} // namespace brumeta::launcher::commands
