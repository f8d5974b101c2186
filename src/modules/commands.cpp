#include "modules/commands.hpp"

#include "hotkeys/hotkey_states.hpp"
#include "modules/registry.hpp"

namespace brumeta::modules::commands {

command::Result list(const command::Reader& /*args*/) {
    return to_json(modules::list());
}

command::Result set_enabled(const command::Reader& args) {
    auto id = args.string("moduleId");
    if (!id) {
        return std::unexpected(id.error());
    }
    auto enabled = args.boolean("enabled");
    if (!enabled) {
        return std::unexpected(enabled.error());
    }
    return command::null_or(modules::set_enabled(*id, *enabled));
}

command::Result list_hotkey_states(const command::Reader& /*args*/) {
    return hotkeys::to_json(hotkeys::states());
}

} // namespace brumeta::modules::commands
