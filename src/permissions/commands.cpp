#include "permissions/commands.hpp"

#include "permissions/permissions.hpp"

namespace brumeta::permissions::commands {

command::Result status(const command::Reader& /*args*/) {
    return to_json(status_all());
}

command::Result open_settings_pane(const command::Reader& args) {
    auto kind = args.string("kind");
    if (!kind) {
        return std::unexpected(kind.error());
    }
    return command::null_or(open_system_settings_pane(*kind));
}

} // namespace brumeta::permissions::commands
