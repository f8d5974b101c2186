// Which privacy permissions brumeta holds, and opening the system page to grant one.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace brumeta::permissions {

struct PermissionStatus {
    std::string kind; // "accessibility" or "screen_recording"
    bool granted = false;
    bool operator==(const PermissionStatus&) const = default;
};

nlohmann::ordered_json to_json(const std::vector<PermissionStatus>& statuses);

// Asked afresh at every call; never prompts.
bool accessibility_granted();

// Accessibility, then screen recording where the system has such a permission, each asked
// afresh.
std::vector<PermissionStatus> status_all();

std::expected<void, std::string> open_system_settings_pane(const std::string& kind);

} // namespace brumeta::permissions
