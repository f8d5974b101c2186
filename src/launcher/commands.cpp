#include "launcher/commands.hpp"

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

} // namespace brumeta::launcher::commands
