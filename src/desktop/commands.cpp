#include "desktop/commands.hpp"

#include "desktop/notices.hpp"

namespace brumeta::desktop::commands {

command::Result get_notices(const command::Reader& /*args*/) {
    return command::Json(notices());
}

} // namespace brumeta::desktop::commands
