#include "modules/commands.hpp"

#include "hotkeys/hotkey_states.hpp"
#include "modules/module.hpp"
#include "modules/registry.hpp"

namespace brumeta::modules::commands {

command::Result list(const command::Reader& /*args*/) {
    return to_json(modules::list());
}

command::Result details(const command::Reader& /*args*/) {
    auto out = command::Json::array();
    for (const Module* module : table()) {
        command::Json keys = command::Json::array();
        for (const auto key : module->offered_keys) {
            keys.push_back(key);
        }
        command::Json record;
        record["id"] = module->id;
        record["display_name"] = module->display_name;
        record["offered_keys"] = std::move(keys);
        out.push_back(std::move(record));
    }
    return out;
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
