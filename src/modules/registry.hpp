// The nine modules, their persistent on/off flags and the synchronisation of their work.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace brumeta::modules {

inline constexpr const char* changed_event = "modules://changed";

struct ModuleInfo {
    std::string id;
    bool enabled = false;
    bool operator==(const ModuleInfo&) const = default;
};

nlohmann::ordered_json to_json(const ModuleInfo& info);
nlohmann::ordered_json to_json(const std::vector<ModuleInfo>& infos);

bool is_module_id(std::string_view id);

// The nine modules in registry order; a missing row or a read error reads as off.
std::vector<ModuleInfo> list();

// True when `id` is listed as enabled (false for an unknown id).
bool is_enabled(std::string_view id);

// Writes the flag and emits "modules://changed" with the new list.
std::expected<void, std::string> set_enabled(const std::string& id, bool enabled);

// Calls every module's synchronisation, in registry order, with its flag.
void sync_modules_with_backend();

} // namespace brumeta::modules
