// Each module's synchronisation, looked up by module id.
#pragma once

#include <string_view>

namespace brumeta::modules {

// Brings the module's hotkeys and background work in line with `enabled`; never fails.
void sync_module(std::string_view id, bool enabled);

} // namespace brumeta::modules
