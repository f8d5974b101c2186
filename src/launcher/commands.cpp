#include "launcher/commands.hpp"

#include "launcher/module.hpp"

namespace brumeta::launcher::commands {

command::Result get_hotkey_label(const command::Reader& /*args*/) {
    return command::Json(active_hotkey_label());
}

} // namespace brumeta::launcher::commands
