#include "desktop/commands.hpp"

#include "desktop/capabilities.hpp"
#include "desktop/notices.hpp"

namespace brumeta::desktop::commands {

command::Result get_notices(const command::Reader& /*args*/) {
    return command::Json(notices());
}

command::Result get_capabilities(const command::Reader& /*args*/) {
    return to_json(current_capabilities());
}

} // namespace brumeta::desktop::commands
